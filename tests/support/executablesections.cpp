// Sections of ELF and PE files by name; see executablesections.h.
#include "support/executablesections.h"

#include "support/casefiles.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

// The value of type `Integer` (an integer or a header) at `offset`, in the
// machine's byte order (both kinds of file here are little-endian), or none
// past the end.
template <typename Integer>
std::optional<Integer> ReadAt(const std::string& file, std::size_t offset)
{
  if (offset > file.size() || file.size() - offset < sizeof(Integer)) {
    return std::nullopt;
  }
  Integer value{};
  std::memcpy(&value, file.data() + offset, sizeof value);
  return value;
}

// The zero-ended string at `offset`, or none past the end.
std::optional<std::string_view> StringAt(const std::string& file, std::size_t offset)
{
  if (offset >= file.size()) {
    return std::nullopt;
  }
  const std::size_t end = file.find('\0', offset);
  return std::string_view{file}.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

std::optional<FileRange> FindElfSection(const std::string& file, std::string_view name)
{
  const auto header = ReadAt<Elf64_Ehdr>(file, 0);
  if (!header || header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_shentsize != sizeof(Elf64_Shdr)) {
    return std::nullopt;
  }
  const auto section = [&](std::size_t index) { return ReadAt<Elf64_Shdr>(file, header->e_shoff + index * sizeof(Elf64_Shdr)); };
  const auto names = section(header->e_shstrndx);
  if (!names) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < header->e_shnum; ++i) {
    const auto candidate = section(i);
    if (candidate && StringAt(file, names->sh_offset + candidate->sh_name) == name) {
      return FileRange{candidate->sh_offset, candidate->sh_size};
    }
  }
  return std::nullopt;
}

// The PE/COFF layout: the signature's offset at 0x3C, then "PE\0\0", the
// file header (its section count at 2, symbol table at 8, symbol count at
// 12, optional header's size at 16; 20 bytes), the optional header and the
// section table, 40 bytes a section: the name (8 bytes, or "/" and the
// decimal offset of a long name in the string table that follows the
// symbols, 18 bytes each), the raw size at 16 and the raw data's offset at
// 20.
std::optional<FileRange> FindPeSection(const std::string& file, std::string_view name)
{
  if (!file.starts_with("MZ")) {
    return std::nullopt;
  }
  const auto signature = ReadAt<std::uint32_t>(file, 0x3C);
  if (!signature || file.compare(*signature, 4, std::string_view{"PE\0\0", 4}) != 0) {
    return std::nullopt;
  }
  const std::size_t header = *signature + 4;
  const auto sections = ReadAt<std::uint16_t>(file, header + 2);
  const auto symbols = ReadAt<std::uint32_t>(file, header + 8);
  const auto symbolCount = ReadAt<std::uint32_t>(file, header + 12);
  const auto optionalSize = ReadAt<std::uint16_t>(file, header + 16);
  if (!sections || !symbols || !symbolCount || !optionalSize) {
    return std::nullopt;
  }
  const std::size_t strings = std::size_t{*symbols} + std::size_t{*symbolCount} * 18;
  for (std::size_t i = 0; i < *sections; ++i) {
    const std::size_t entry = header + 20 + *optionalSize + i * 40;
    if (entry + 40 > file.size()) {
      return std::nullopt;
    }
    std::string_view shortName{file.data() + entry, 8};
    shortName = shortName.substr(0, shortName.find('\0'));
    std::optional<std::string_view> sectionName = shortName;
    if (shortName.starts_with("/")) {
      sectionName = StringAt(file, strings + std::stoul(std::string{shortName.substr(1)}));
    }
    if (sectionName == name) {
      return FileRange{*ReadAt<std::uint32_t>(file, entry + 20), *ReadAt<std::uint32_t>(file, entry + 16)};
    }
  }
  return std::nullopt;
}

} // namespace

std::optional<FileRange> FindSection(const std::string& file, std::string_view name)
{
  if (file.starts_with(ELFMAG)) {
    return FindElfSection(file, name);
  }
  return FindPeSection(file, name);
}

void DamageSection(const std::filesystem::path& path, std::string_view name)
{
  std::string file = ReadBytes(path);
  const std::optional<FileRange> section = FindSection(file, name);
  ASSERT_TRUE(section && section->offset + section->size <= file.size()) << path << " has no section " << name;
  std::mt19937 bytes{1};
  std::uniform_int_distribution<int> byte{0, 255};
  for (std::size_t i = 0; i < section->size; ++i) {
    file[section->offset + i] = static_cast<char>(byte(bytes));
  }
  std::ofstream{path, std::ios::binary | std::ios::trunc}.write(file.data(), static_cast<std::streamsize>(file.size()));
}
