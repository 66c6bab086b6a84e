// The entry point of a program's ELF file, and whether an address of a
// report is the return into it: the outermost caller of any routine, where
// the back trace of a run that the start-up code began ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ImageEntry {
  std::uint64_t address = 0;        // e_entry
  bool positionIndependent = false; // loaded at an address chosen at start
};

// The entry of the ELF file at `path`; none when it is not a 64-bit ELF file.
std::optional<ImageEntry> ReadImageEntry(const std::string& path);

// Whether `address` follows the entry point closely, as the return from the
// entry routine's one call does: in the file's own addresses, or for a
// position-independent file in the same place of a page (it is loaded at a
// page boundary).
bool IsReturnIntoEntry(const ImageEntry& entry, std::uint64_t address);

// The address of the last back-trace line of a report (its last line but
// the empty one); none when that line is not one.
std::optional<std::uint64_t> OutermostFrameAddress(const std::string& report);

// Empty when the last back-trace line of `report`, written by the program
// at `programPath`, is the return into its entry routine; else what is
// wrong.
std::string CheckOutermostCaller(const std::string& programPath, const std::string& report);
