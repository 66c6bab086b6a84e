// The debug-information lookup, through the toolchain's back-trace library
// (libbacktrace). Its state is made on the first lookup only (start-up pays
// nothing) and its memory comes straight from the system, not from the
// allocator, so a report on memory exhaustion still finds its names.
#include "failure/symbols.h"

#include <backtrace.h>

namespace {

void IgnoreError(void* /*data*/, const char* /*message*/, int /*error*/) {}

backtrace_state* State()
{
  static backtrace_state* const state = backtrace_create_state(nullptr, 0, IgnoreError, nullptr);
  return state;
}

// The outermost routine at an address: with inlining, the library reports the
// inlined routines first and the routine that holds them last.
struct Location {
  const char* function = nullptr;
  const char* file = nullptr;
  int line = 0;
};

int KeepLast(void* data, std::uintptr_t /*pc*/, const char* file, int line, const char* function)
{
  *static_cast<Location*>(data) = {function, file, line};
  return 0;
}

} // namespace

FrameDescription DescribeAddress(CodeAddress address, std::span<char> nameBuffer)
{
  FrameDescription frame;
  frame.address = address;
  backtrace_state* const state = State();
  if (state == nullptr || address == 0) {
    return frame;
  }
  // A return address follows its call: the line of the call is the one of the
  // byte before it.
  Location location;
  backtrace_pcinfo(state, address - 1, KeepLast, IgnoreError, &location);
  if (location.file == nullptr || !IsOwnSourceFile(location.file)) {
    return frame;
  }
  frame.file = BareName(location.file);
  if (location.line > 0) {
    frame.line = static_cast<unsigned>(location.line);
  }
  if (location.function != nullptr) {
    frame.routine = ReportedRoutineName(location.function, nameBuffer);
  }
  return frame;
}
