// The debug-information lookup, through the toolchain's back-trace library.
// Its state is made on the first lookup only (start-up pays nothing) and its
// memory comes straight from the system, not from the allocator, so a report
// on memory exhaustion still finds its names.
#include "console/symbols.h"

#include <algorithm>
#include <array>
#include <backtrace.h>
#include <cctype>

namespace {

// Filled in by the build: the directory that holds the system's sources.
constexpr std::string_view SourceRoot = SYSTEM_SOURCE_ROOT;
constexpr std::array<std::string_view, 3> OwnDirectories{"/vehicles/", "/collection/", "/programs/"};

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

std::string_view BareName(std::string_view path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The last component of an Itanium nested name, _ZN...E: a source name
// (length and identifier) or a constructor (C1, C2) or destructor (D0-D2).
std::string_view LastNameComponent(std::string_view mangled, bool& isConstructor, bool& isDestructor)
{
  std::string_view rest = mangled.substr(3);
  while (!rest.empty() && (rest.front() == 'K' || rest.front() == 'V' || rest.front() == 'r')) {
    rest.remove_prefix(1);
  }
  std::string_view last;
  while (!rest.empty() && rest.front() != 'E') {
    isConstructor = isDestructor = false;
    if (rest.front() == 'C' || rest.front() == 'D') {
      isConstructor = rest.front() == 'C';
      isDestructor = !isConstructor;
      rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
      continue;
    }
    std::size_t length = 0;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front())) != 0) {
      length = length * 10 + static_cast<std::size_t>(rest.front() - '0');
      rest.remove_prefix(1);
    }
    if (length == 0 || length > rest.size()) {
      return {};
    }
    last = rest.substr(0, length);
    rest.remove_prefix(length);
  }
  return last;
}

} // namespace

std::string_view ReportedRoutineName(std::string_view linkageName, std::span<char> buffer)
{
  if (!linkageName.starts_with("_ZN")) {
    return linkageName;
  }
  bool isConstructor = false;
  bool isDestructor = false;
  const std::string_view last = LastNameComponent(linkageName, isConstructor, isDestructor);
  if (isConstructor) {
    return "CREATE";
  }
  if (isDestructor) {
    return "DESTROY";
  }
  const std::size_t length = std::min(last.size(), buffer.size());
  std::transform(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(length), buffer.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  return {buffer.data(), length};
}

bool IsOwnSourceFile(std::string_view path)
{
  if (!path.starts_with(SourceRoot)) {
    return false;
  }
  const std::string_view inside = path.substr(SourceRoot.size());
  return std::any_of(OwnDirectories.begin(), OwnDirectories.end(),
                     [inside](std::string_view directory) { return inside.starts_with(directory); });
}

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
