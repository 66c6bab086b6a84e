// The sections of an executable file, found by name in its own headers: an
// ELF file (64-bit, little-endian: x86-64 and arm64) or a PE file (whose long
// section names, such as those of the debug sections, stand in its string
// table). For tests that damage one section of a copy of a program and keep
// everything else, its build id included.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where a section's bytes are in the file.
struct FileRange {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// The section `name` of the executable whose bytes are `file`; none when the
// file has no such section or is of neither kind.
std::optional<FileRange> FindSection(const std::string& file, std::string_view name);

// Overwrites the bytes of section `name` of the file at `path` with bytes of
// a fixed pseudo-random sequence, zeros among them. A failed check (no such
// section) is a test failure.
void DamageSection(const std::filesystem::path& path, std::string_view name);
