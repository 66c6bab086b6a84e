// Runs a program as a child process on given input and collects what it
// wrote and how it ended. Every run has a time limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1;         // the exit status, when it exited
  int signal = 0;          // the signal that ended it, if one did
  bool timedOut = false;
};

struct ProcessOptions {
  // Runs in the child before the program starts: redirections, limits.
  std::function<void()> prepareChild;
  // Whether standard output is read through a pipe (otherwise the child's
  // preparation decides where it goes).
  bool captureOut = true;
  // Whether standard input is fed from `input` through a pipe.
  bool feedInput = true;
  std::chrono::milliseconds limit{20'000};
};

// Runs `command` (the program and its arguments).
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& input,
                         const ProcessOptions& options = {});

// The path of one of the four programs in the build tree.
std::string ProgramPath(const std::string& name);

// The command that runs one of the four programs: the program itself, or,
// where the programs under test are Windows ones, the program under Wine.
std::vector<std::string> ProgramCommand(const std::string& name);

// Whether the programs under test run under Wine, which gives a program
// handles of its own in place of closed or unreadable Unix descriptors.
bool ProgramsRunUnderWine();

// The directory holding the system's sources.
std::string SourceRoot();
