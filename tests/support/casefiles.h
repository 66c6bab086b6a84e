// The files of the tests: the system's sources, the transcript cases, kept in
// tests/cases/PROGRAM/ as NAME.in (the input) beside NAME.out and its other
// companions, and the temporary files that runs write.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The directory holding the system's sources, the cases' among them.
std::string SourceRoot();

// The whole content of a file, byte for byte.
std::string ReadBytes(const std::filesystem::path& path);

// The programs that have cases, in name order.
std::vector<std::string> CasePrograms();

// The cases of `program`, each as its path without extension, in name order.
std::vector<std::filesystem::path> CaseBases(const std::string& program);

// One transcript case of one program, named for a table of tests.
struct ProgramCase {
  const char* name;
  const char* program;
  const char* transcript; // the case's name, its files' base name
};

// The path of a case's files without extension.
std::filesystem::path CaseBase(const ProgramCase& tested);

// A path in the temporary directory for a file or directory called `name`,
// made this process's own by its id, so that test processes running at the
// same time never share one.
std::string TemporaryPath(const std::string& name);
