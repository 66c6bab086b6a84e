// The platform layer on Linux: read(2) and write(2) on descriptors 0, 1, 2.
//
// Interrupted calls are retried. A failed read is mapped to a console error
// code: 6 for a bad descriptor, 5 for a refused access (a directory included),
// 30 for any other failure. A broken pipe on input is the end of input.
#include "console/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

constexpr EncodingTag Utf8 = 65001;
constexpr EncodingTag UsAscii = 20127;

std::uint16_t ReadErrorCode(int error)
{
  switch (error) {
  case EBADF:
    return 6; // Invalid file handle
  case EACCES:
  case EPERM:
  case EISDIR:
    return 5; // Access denied
  default:
    return 30; // Read fault
  }
}

EncodingTag TagOfCodeset(const char* codeset)
{
  if (std::strcmp(codeset, "UTF-8") == 0) {
    return Utf8;
  }
  return UsAscii;
}

} // namespace

void PrepareProcess()
{
  // Without this a write to a closed pipe would end the process silently.
  std::signal(SIGPIPE, SIG_IGN);
}

ReadOutcome ReadInput(std::span<char> into)
{
  for (;;) {
    const ssize_t got = ::read(StandardInput, into.data(), into.size());
    if (got >= 0) {
      return {static_cast<std::size_t>(got), 0};
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno == EPIPE) {
      return {0, 0};
    }
    return {0, ReadErrorCode(errno)};
  }
}

WriteOutcome WriteOutput(std::span<const char> bytes)
{
  for (;;) {
    const ssize_t put = ::write(StandardOutput, bytes.data(), bytes.size());
    if (put >= 0) {
      return {static_cast<std::size_t>(put), false};
    }
    if (errno != EINTR) {
      return {0, true};
    }
  }
}

void WriteDiagnostic(std::span<const char> bytes) noexcept
{
  while (!bytes.empty()) {
    const ssize_t put = ::write(StandardError, bytes.data(), bytes.size());
    if (put > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(put));
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

bool OutputIsConsole()
{
  return ::isatty(StandardOutput) == 1;
}

EncodingTags ReadEncodingTags()
{
  // The user's locale names the encoding of the terminal, for input and
  // output alike; it is read without changing the process's own locale.
  EncodingTag tag = UsAscii;
  if (const locale_t user = ::newlocale(LC_CTYPE_MASK, "", locale_t{}); user != locale_t{}) {
    tag = TagOfCodeset(::nl_langinfo_l(CODESET, user));
    ::freelocale(user);
  }
  return {tag, tag, tag};
}

void Reencode(std::string& /*text*/, EncodingTag /*from*/, EncodingTag /*to*/)
{
  // The terminal and the program share the locale's one encoding, so there is
  // never anything to convert here.
}

namespace {
constexpr std::size_t ReportSpace = std::size_t{32} << 20;
void* reportSpace = MAP_FAILED;
} // namespace

void ReserveReportSpace()
{
  // PROT_NONE and MAP_NORESERVE: address space only, no memory.
  reportSpace = ::mmap(nullptr, ReportSpace, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
}

void ReleaseReportSpace() noexcept
{
  if (reportSpace != MAP_FAILED) {
    ::munmap(reportSpace, ReportSpace);
    reportSpace = MAP_FAILED;
  }
}

void ExitProcess(int status) noexcept
{
  ::_exit(status);
}

} // namespace platform
