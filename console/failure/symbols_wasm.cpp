// The debug-information lookup in WebAssembly, through the JavaScript host
// (symbols_wasm.js): routine names from the module's name section, source
// files and lines from the line table the build writes into the module, both
// read from the module that runs. Neither takes memory from the program, so
// a report on memory exhaustion still finds its names; an address the host
// knows nothing of stays bare.
#include "failure/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace console {

extern "C" {
int vehicules_function_name(CodeAddress pc, char* buffer, std::size_t size);
int vehicules_source_line(CodeAddress pc, char* buffer, std::size_t size);
}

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
  if (line < 0 || !IsOwnSourceFile(file)) {
    return frame;
  }
  frame.file = BareName(file);
  if (line > 0) {
    frame.line = static_cast<unsigned>(line);
  }
  std::array<char, 256> linkageName;
  const int length = vehicules_function_name(address, linkageName.data(), linkageName.size());
  std::string_view linkage{linkageName.data(), static_cast<std::size_t>(length)};
  // The linker gives a main without arguments this name, and calls it from
  // a main of its own.
  if (linkage == "__original_main") {
    linkage = "main";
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

} // namespace console
