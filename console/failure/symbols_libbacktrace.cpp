// The debug-information lookup, through the toolchain's back-trace library
// (libbacktrace). Its state is made on the first lookup only (start-up pays
// nothing) and its memory comes straight from the system, not from the
// allocator on Linux; on Windows it comes from malloc, which the report's
// reserve, given back before the first lookup, leaves room for.
//
// The library finds the executable by itself on Linux; on Windows it is told
// the file of the module that holds this code, whose name may hold
// characters outside the ANSI code page (the library opens it as UTF-8).
#include "failure/symbols.h"

#include <backtrace.h>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void DropError(void* /*data*/, const char* /*message*/, int /*error*/) {}

#ifdef _WIN32
// The UTF-8 path of the module (executable or library) that holds this
// code, or null when it cannot be had. Kept in static storage: no heap.
const char* ModuleFileName()
{
  static wchar_t wide[MAX_PATH * 4];
  static char name[sizeof wide / sizeof wide[0] * 3];
  HMODULE module = nullptr;
  const auto here = reinterpret_cast<LPCWSTR>(&ModuleFileName);
  if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           here, &module) == 0) {
    return nullptr;
  }
  const DWORD length = ::GetModuleFileNameW(module, wide, std::size(wide));
  if (length == 0 || length == std::size(wide)) {
    return nullptr; // failed, or cut short
  }
  if (::WideCharToMultiByte(CP_UTF8, 0, wide, -1, name, sizeof name, nullptr, nullptr) == 0) {
    return nullptr;
  }
  return name;
}
#else
// The library finds the executable itself (/proc/self/exe).
const char* ModuleFileName()
{
  return nullptr;
}
#endif

backtrace_state* State()
{
  static backtrace_state* const state = backtrace_create_state(ModuleFileName(), 0, DropError, nullptr);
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
  backtrace_pcinfo(state, address - 1, KeepLast, DropError, &location);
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
