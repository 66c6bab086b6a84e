// The entry point of an ELF file; see imageentry.h.
#include "support/imageentry.h"

#include <cstring>
#include <elf.h>
#include <fstream>

namespace {

// The entry routine (_start) makes its one call within its first bytes.
constexpr std::uint64_t EntryRoutineReach = 64;
constexpr std::uint64_t PageSize = 4096;

} // namespace

std::optional<ImageEntry> ReadImageEntry(const std::string& path)
{
  std::ifstream file{path, std::ios::binary};
  Elf64_Ehdr header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
    return std::nullopt;
  }
  // In an ET_DYN file the entry address is relative to wherever the image is loaded; otherwise it
  // is the address at run time.
  return ImageEntry{header.e_entry, header.e_type == ET_DYN};
}

bool IsReturnIntoEntry(const ImageEntry& entry, std::uint64_t address)
{
  // The subtraction is unsigned: in a program at a fixed place, an address below the entry wraps
  // to a huge offset and fails the range test.
  std::uint64_t offset = address - entry.address;
  if (entry.positionIndependent) {
    // Loading moves the image by whole pages, so the offset within a page survives. Entry 0x1060
    // and address 0x555555555085 differ by 0x555555554025, which leaves 0x25, or 37, within reach.
    offset %= PageSize;
  }
  // Zero is excluded because a return address lies after the call instruction, never at the
  // routine's first byte.
  return offset > 0 && offset < EntryRoutineReach;
}

std::optional<std::uint64_t> OutermostFrameAddress(const std::string& report)
{
  // "...\r\n  $ADDR[ ...]\r\n\r\n"
  constexpr std::string_view End = "\r\n\r\n";
  if (!report.ends_with(End)) {
    return std::nullopt;
  }
  const std::size_t lineEnd = report.size() - End.size();
  // Searching from before lineEnd skips the CR LF pair that closes the report and finds the one
  // that precedes its last line.
  const std::size_t start = report.rfind("\r\n", lineEnd - 1);
  if (start == std::string::npos) {
    return std::nullopt;
  }
  const std::string line = report.substr(start + 2, lineEnd - start - 2);
  constexpr std::string_view Prefix = "  $";
  // Requiring 16 characters after the prefix keeps a truncated address from being read as a
  // smaller number.
  if (!line.starts_with(Prefix) || line.size() < Prefix.size() + 16) {
    return std::nullopt;
  }
  return std::stoull(line.substr(Prefix.size(), 16), nullptr, 16);
}

// An empty result means the check passed; otherwise the text names the first step that failed.
std::string CheckOutermostCaller(const std::string& programPath, const std::string& report)
{
  const std::optional<ImageEntry> entry = ReadImageEntry(programPath);
  if (!entry) {
    return programPath + " is not a 64-bit ELF file";
  }
  const std::optional<std::uint64_t> outermost = OutermostFrameAddress(report);
  if (!outermost) {
    return "the report's last line is no back-trace line";
  }
  if (!IsReturnIntoEntry(*entry, *outermost)) {
    return "the report's last line is not the return into the entry routine: the outermost caller is missing";
  }
  return {};
}
