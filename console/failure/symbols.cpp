// The rules by which a report names routines and files; the lookup itself is
// the platform's (symbols_libbacktrace.cpp, symbols_wasm.cpp). Which files
// are the system's own, the build says: ownsources.h, which it makes from the
// targets of the system's own routines (target_own_routines).
#include "failure/symbols.h"

#include "ownsources.h"

#include <algorithm>
#include <cctype>

namespace console {

namespace {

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

std::string_view BareName(std::string_view path)
{
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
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

} // namespace console
