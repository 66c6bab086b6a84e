// The transcript cases, kept as files in tests/cases/PROGRAM/: NAME.in (the
// input) beside NAME.out and its other companions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The whole content of a file, byte for byte.
std::string ReadBytes(const std::filesystem::path& path);

// The programs that have cases, in name order.
std::vector<std::string> CasePrograms();

// The cases of `program`, each as its path without extension, in name order.
std::vector<std::filesystem::path> CaseBases(const std::string& program);
