// The debug-information lookup, through the toolchain's back-trace library
// (libbacktrace), from the image file opened at start-up (imagefile.h). The
// library reads it on the first lookup only (start-up pays one open), and
// its memory comes straight from the system, not from the allocator on
// Linux; on Windows it comes from malloc, which the report's reserve, given
// back before the first lookup, leaves room for.
#include "failure/symbols.h"

#include "imagefile.h"

#include <backtrace.h>

namespace console {

// The library's own entry for a file already open, behind its public
// backtrace_create_state, which would open the file by name at the first
// lookup: by then the name may lead to another build or nowhere. It gives
// the lookup of a code address in that file (internal.h of the library).
using FileLineLookup = int (*)(backtrace_state* state, std::uintptr_t pc, backtrace_full_callback callback,
                               backtrace_error_callback errorCallback, void* data);
extern "C" int backtrace_initialize(backtrace_state* state, const char* filename, int descriptor,
                                    backtrace_error_callback errorCallback, void* data, FileLineLookup* lookup);

namespace {

void DropError(void* /*data*/, const char* /*message*/, int /*error*/) {}

// Opened before the program's first statement (PrepareSymbols).
ImageFile runningImage;

struct DebugInformation {
  backtrace_state* state = nullptr;
  FileLineLookup lookup = nullptr;
};

DebugInformation ReadDebugInformation()
{
  if (runningImage.descriptor < 0) {
    return {};
  }
  DebugInformation information;
  information.state = backtrace_create_state(runningImage.name, 0, DropError, nullptr);
  // The library takes the descriptor over, and closes it.
  if (information.state == nullptr ||
      backtrace_initialize(information.state, runningImage.name, runningImage.descriptor, DropError, nullptr,
                           &information.lookup) == 0) {
    return {};
  }
  return information;
}

const DebugInformation& Debug()
{
  static const DebugInformation information = ReadDebugInformation();
  return information;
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

void PrepareSymbols() noexcept
{
  runningImage = OpenRunningImage();
}

FrameDescription DescribeAddress(CodeAddress address, std::span<char> nameBuffer)
{
  FrameDescription frame;
  frame.address = address;
  const DebugInformation& debug = Debug();
  if (debug.lookup == nullptr || address == 0) {
    return frame;
  }
  // A return address follows its call: the line of the call is the one of the
  // byte before it.
  Location location;
  debug.lookup(debug.state, address - 1, KeepLast, DropError, &location);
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

} // namespace console
