// The sections of a WebAssembly module's bytes; see wasmsections.h.
#include "support/wasmsections.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One section: its id, its name (custom sections), where it starts (its id
// byte), where its contents start (after a custom section's name) and
// where it ends.
struct Section {
  unsigned id = 0;
  std::string name;
  std::size_t begin = 0;
  std::size_t contents = 0;
  // One past the section's last byte, which is also where the next section begins.
  std::size_t end = 0;
};

// Reads a LEB128 number, seven bits a byte with the lowest first, and moves the position past it:
// the bytes AC 02 give 44 + 2 x 128 = 300.
std::uint64_t ReadUnsigned(const std::string& bytes, std::size_t& position)
{
  std::uint64_t value = 0;
  for (unsigned shift = 0; position < bytes.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes[position++]);
    value |= static_cast<std::uint64_t>(byte & 0x7FU) << shift;
    if ((byte & 0x80U) == 0) {
      return value;
    }
  }
  // Reached when the bytes run out, or when ten bytes in a row have the continuation bit set.
  ADD_FAILURE() << "a number of the module runs past its end";
  return 0;
}

std::string Unsigned(std::uint64_t value)
{
  std::string bytes;
  // Runs at least once, so that zero is still written as one byte.
  do {
    auto byte = static_cast<unsigned char>(value & 0x7FU);
    value >>= 7;
    if (value != 0) {
      byte |= 0x80U;
    }
    bytes += static_cast<char>(byte);
  } while (value != 0);
  return bytes;
}

std::vector<Section> Sections(const std::string& module)
{
  std::vector<Section> sections;
  // The explicit length is needed because the magic begins with a zero byte, at which a plain
  // literal would end.
  EXPECT_TRUE(module.starts_with(std::string_view{"\0asm", 4})) << "not a WebAssembly module";
  // Skips the four magic bytes and the four-byte version.
  std::size_t position = 8;
  while (position < module.size()) {
    Section section;
    section.begin = position;
    section.id = static_cast<unsigned char>(module[position++]);
    const std::uint64_t size = ReadUnsigned(module, position);
    // The size counts from here, so for a custom section it includes the name and the name's
    // length.
    section.end = position + size;
    if (section.end > module.size()) {
      ADD_FAILURE() << "a section of the module runs past its end";
      break;
    }
    if (section.id == 0) {
      const std::uint64_t nameSize = ReadUnsigned(module, position);
      section.name = module.substr(position, nameSize);
      position += nameSize;
    }
    section.contents = position;
    sections.push_back(section);
    position = section.end;
  }
  return sections;
}

} // namespace

std::string CustomSectionContents(const std::string& module, std::string_view name)
{
  for (const Section& section : Sections(module)) {
    if (section.id == 0 && section.name == name) {
      return module.substr(section.contents, section.end - section.contents);
    }
  }
  return {};
}

std::string WithoutCustomSection(const std::string& module, std::string_view name)
{
  std::string kept = module.substr(0, 8);
  for (const Section& section : Sections(module)) {
    if (section.id != 0 || section.name != name) {
      // Copied from the id byte on, so the section keeps its own size field unchanged.
      kept += module.substr(section.begin, section.end - section.begin);
    }
  }
  return kept;
}

std::string WithCustomSection(const std::string& module, std::string_view name, const std::string& contents)
{
  // The name ab with contents xyz makes a body of 1 + 2 + 3 = 6 bytes, so 00 06 02 goes before ab
  // in the module.
  const std::string body = Unsigned(name.size()) + std::string{name} + contents;
  return module + '\0' + Unsigned(body.size()) + body;
}
