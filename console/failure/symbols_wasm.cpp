// The debug-information lookup in WebAssembly, through the JavaScript host
// (symbols_wasm.js): routine names from the module's name section, source
// files and lines from the line table the build writes into the module, both
// read from the module that runs, the table only where the digest of the
// code it carries is the running code's. Neither takes memory from the
// program, so a report on memory exhaustion still finds its names; an
// address the host knows nothing of stays bare, and so does one whose
// routine has no name, or no line.
#include "symbols_wasm.h"
#include "failure/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace console {

extern "C" {
int vehicules_function_name(CodeAddress pc, char* buffer, std::size_t size);
int vehicules_source_line(CodeAddress pc, char* buffer, std::size_t size);
int vehicules_has_line_table();
}

namespace {

// The linkage name of the function at `address` from the name section (into
// `buffer`), empty where it has none. The linker gives a main without
// arguments the name __original_main, and calls it from a main of its own.
std::string_view FunctionName(CodeAddress address, std::span<char> buffer)
{
  const int length = vehicules_function_name(address, buffer.data(), buffer.size());
  if (length <= 0) {
    return {};
  }
  const std::string_view name{buffer.data(), static_cast<std::size_t>(length)};
  return name == "__original_main" ? std::string_view{"main"} : name;
}

// Whether a function of this linkage name is the console's or the runtime's:
// the console's names are in its namespace, the C++ library's in std, its
// operators new and delete and its ABI's have names of their own, and every
// other plain name (malloc, abort, the toolchain's) is the C runtime's, main
// aside.
bool IsLibraryName(std::string_view name)
{
  if (name == "main") {
    return false;
  }
  if (!name.starts_with("_Z")) {
    return true;
  }
  constexpr std::array LibraryPrefixes{std::string_view{"_ZN7console"}, std::string_view{"_ZNK7console"},
                                       std::string_view{"_ZNSt"}, std::string_view{"_ZNKSt"},
                                       std::string_view{"_ZSt"}, std::string_view{"_Znw"},
                                       std::string_view{"_Zna"}, std::string_view{"_Zdl"},
                                       std::string_view{"_Zda"}, std::string_view{"_ZN10__cxxabiv1"}};
  return std::any_of(LibraryPrefixes.begin(), LibraryPrefixes.end(),
                     [name](std::string_view prefix) { return name.starts_with(prefix); });
}

} // namespace

void PrepareSymbols() noexcept
{
  // Nothing to open: what the report reads is in the module itself.
}

FrameDescription DescribeAddress(CodeAddress address, std::span<char> nameBuffer)
{
  FrameDescription frame;
  frame.address = address;
  // Kept for the one back-trace line being written with this description.
  static std::array<char, 1024> path;
  // A frame's address is the offset of its call instruction: the row at or
  // before it is the line of the call.
  const int line = vehicules_source_line(address, path.data(), path.size());
  const std::string_view file{path.data()};
  if (line < 0 || !IsOwnRelativeSourceFile(file)) {
    return frame;
  }
  std::array<char, 256> linkageName;
  const std::string_view linkage = FunctionName(address, linkageName);
  if (linkage.empty()) {
    return frame; // a line without its routine's name would be half a frame
  }
  frame.file = BareName(file);
  if (line > 0) {
    frame.line = static_cast<unsigned>(line);
  }
  const std::string_view routine = ReportedRoutineName(linkage, nameBuffer);
  // A plain name comes back as it was given: it must outlive this call.
  if (routine.data() == linkageName.data()) {
    const std::size_t kept = std::min(routine.size(), nameBuffer.size());
    std::copy_n(routine.begin(), kept, nameBuffer.begin());
    frame.routine = std::string_view{nameBuffer.data(), kept};
  } else {
    frame.routine = routine;
  }
  return frame;
}

bool IsOwnCode(CodeAddress address)
{
  if (vehicules_has_line_table() != 0) {
    std::array<char, 1024> path;
    return vehicules_source_line(address, path.data(), path.size()) >= 0 &&
           IsOwnRelativeSourceFile(std::string_view{path.data()});
  }
  std::array<char, 256> linkageName;
  const std::string_view name = FunctionName(address, linkageName);
  return !name.empty() && !IsLibraryName(name);
}

} // namespace console
