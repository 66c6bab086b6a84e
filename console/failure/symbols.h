// Routine names, source files and lines of code addresses, read from the
// program's own debug information the first time a report needs them. A
// routine is named only from the debug information of the code that runs;
// where that cannot be had, every address stays bare.
//
// Only the system's own routines (the vehicle and collection units and the
// programs' main bodies) are described; every other address stays bare.
#pragma once

#include "failure/stepsite.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace console {

// What is known of one code address. A routine, a file and a line are known
// only for the system's own routines.
struct FrameDescription {
  CodeAddress address = 0;
  std::optional<std::string_view> routine;
  std::optional<std::string_view> file;
  std::optional<unsigned> line;
};

// Makes ready, before the program's first statement, what the report will
// read the debug information from, so that it is that of the running code
// whatever becomes of the program's file. Without it a report names nothing.
void PrepareSymbols() noexcept;

// The debug-information lookup behind the report.
FrameDescription DescribeAddress(CodeAddress address, std::span<char> nameBuffer);

// Whether the debug information's name of a routine is one: a plain
// identifier ("main") or a mangled name whose own name can be read, of at
// most MaxLinkageNameLength bytes. Anything else (bytes of a damaged string
// section) names nothing: that frame gives its address alone.
inline constexpr std::size_t MaxLinkageNameLength = 255;
bool IsRoutineName(std::string_view linkageName);

// The name a report gives a routine, from its linkage name: a method by its own
// name in capitals ("SAISIE"), a constructor "CREATE", a destructor "DESTROY";
// a plain name such as "main" as it is.
std::string_view ReportedRoutineName(std::string_view linkageName, std::span<char> buffer);

// Whether a source file belongs to the system's own routines: by its path as
// the debug information names it, or by its path relative to the source root
// ("vehicles/uvoiture.cpp", as the WebAssembly line table has it).
bool IsOwnSourceFile(std::string_view path);
bool IsOwnRelativeSourceFile(std::string_view relativePath);

// The file name alone, without its directory.
std::string_view BareName(std::string_view path);

} // namespace console
