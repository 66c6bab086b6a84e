// The programs under test, as the test build names them: where they are,
// the platform they are built for, and the launcher that starts them here.
// Each test build of the programs (this machine's, Wine's, node's) compiles
// this unit alone with its own definitions; the rest of the test machinery
// knows no platform.
#pragma once

#include "support/processrun.h"

#include <cstddef>
#include <string>
#include <vector>

// The platform decides what the programs can be expected to do (which faults
// reach them, what the back-trace lines of their reports show).
enum class Platform {
  Linux,
  Windows,
  WebAssembly,
};
Platform ProgramsPlatform();

// The path of one of the four programs.
std::string ProgramPath(const std::string& name);

// The command that runs one of the four programs: the launcher's words (none
// for programs of this machine, else an emulator such as qemu-user or Wine,
// with its options), then the program's path.
std::vector<std::string> ProgramCommand(const std::string& name);

// The kernel's limits on a process's memory that the allocator obeys: its
// address space (RLIMIT_AS) and its data, the writable private mappings and
// the heap (RLIMIT_DATA).
enum class MemoryLimit {
  AddressSpace,
  Data,
};

// Whether the launcher keeps the program's memory itself (qemu-user, which
// ignores the program's own limits): then only the address space can be
// confined, through the launcher's option.
bool LauncherKeepsMemory();

// The same command with the program confined to `bytes` of address space (or
// of data, under `limit`), and `options` set to go with it: a launcher that
// keeps the program's memory itself is given the size as its option; a
// program started directly gets the kernel's limit.
std::vector<std::string> ProgramCommandWithin(const std::string& name, std::size_t bytes, ProcessOptions& options,
                                              MemoryLimit limit = MemoryLimit::AddressSpace);
