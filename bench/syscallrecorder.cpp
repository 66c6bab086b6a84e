// Preloaded into a program, records each read of standard input (its
// requested size) and each write to standard output (its bytes) into the file
// named by SYSCALL_SCRIPT, in the format fleet_floor replays.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::FILE* Script()
{
  static std::FILE* const script = [] {
    const char* path = std::getenv("SYSCALL_SCRIPT");
    return path != nullptr ? std::fopen(path, "wb") : nullptr;
  }();
  return script;
}

void Record(char op, std::uint32_t length, const void* bytes)
{
  if (std::FILE* script = Script()) {
    std::fputc(op, script);
    std::fwrite(&length, sizeof length, 1, script);
    if (bytes != nullptr) {
      std::fwrite(bytes, 1, length, script);
    }
  }
}

template <typename Function>
Function Next(const char* name)
{
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t count)
{
  static const auto next = Next<ssize_t (*)(int, void*, std::size_t)>("read");
  if (fd == 0) {
    Record('R', static_cast<std::uint32_t>(count), nullptr);
  }
  return next(fd, buffer, count);
}

extern "C" ssize_t write(int fd, const void* bytes, std::size_t count)
{
  static const auto next = Next<ssize_t (*)(int, const void*, std::size_t)>("write");
  if (fd == 1) {
    Record('W', static_cast<std::uint32_t>(count), bytes);
  }
  return next(fd, bytes, count);
}
