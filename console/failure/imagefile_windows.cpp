// The running module's file on Windows: the executable, or the library that
// holds this code, by the name the loader gives it, opened when the program
// starts and kept.
//
// Its name is read into a buffer that grows until the whole name fits (paths
// may be 32,767 wide characters long); a name longer than the classic limit
// is opened with the long-path prefix. The file is shared for reading,
// writing and deletion, so that it can still be renamed, replaced or deleted
// while the program runs, as it can without the handle.
#include "imagefile.h"

#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace console {

namespace {

// The module (executable or library) that holds this code.
HMODULE OwnModule()
{
  HMODULE module = nullptr;
  const auto here = reinterpret_cast<LPCWSTR>(&OwnModule);
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, here,
                       &module);
  return module;
}

// The module's file name, whole; empty when it cannot be had.
std::wstring ModuleFileName(HMODULE module)
{
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2); // cut short: again, with room
  }
}

// The name CreateFileW takes for `path`: past the classic limit, with the
// long-path prefix (\\?\C:\..., \\?\UNC\server\share\...).
std::wstring OpenableName(std::wstring path)
{
  if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) {
    return path;
  }
  if (path.starts_with(L"\\\\")) {
    return L"\\\\?\\UNC\\" + path.substr(2);
  }
  return L"\\\\?\\" + path;
}

} // namespace

ImageFile OpenRunningImage() noexcept
{
  try {
    const HMODULE module = OwnModule();
    if (module == nullptr) {
      return {};
    }
    const std::wstring path = ModuleFileName(module);
    if (path.empty()) {
      return {};
    }
    const HANDLE file = ::CreateFileW(OpenableName(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return {};
    }
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
      ::CloseHandle(file);
      return {};
    }
    return {descriptor, "the running module"};
  } catch (...) {
    return {}; // no memory for the name at start-up: no names in a report
  }
}

} // namespace console
