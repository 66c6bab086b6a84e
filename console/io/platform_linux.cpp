// The platform layer on Linux: read(2) and write(2) on descriptors 0, 1, 2.
//
// Interrupted calls are retried, and a descriptor that would block (one the
// parent left non-blocking) is waited for with poll(2): its flags are the
// parent's too, so they are never changed. A write hands over its bytes until
// all are taken or a call fails. A failed read is mapped to a console error
// code: Invalid file handle for a bad descriptor, Access denied for a refused
// access (a directory included), Read fault for any other failure. A broken pipe on input is the end of input.
#include "io/platform.h"

#include "codes/runtimecodes.h"
#include "io/reportspace_linux.h"
#include "io/systemcalls_linux.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace console {

namespace platform {

constinit SystemCalls systemCalls{::read, DirectWrite, ::poll, ::signal, ::mmap, ::munmap, ::_exit};

ssize_t DirectWrite(int fd, const void* bytes, std::size_t size) noexcept
{
  const long put = RawWrite(fd, bytes, size);
  if (put < 0) {
    errno = static_cast<int>(-put);
    return -1;
  }
  return put;
}

namespace {

constexpr int StandardInput = 0;
constexpr int StandardError = 2;

constexpr EncodingTag UsAscii = 20127;

std::uint16_t ReadErrorCode(int error)
{
  switch (error) {
  case EBADF:
    return inoutcode::InvalidFileHandle;
  case EACCES:
  case EPERM:
  case EISDIR:
    return inoutcode::AccessDenied;
  default:
    return inoutcode::ReadFault;
  }
}

// The locale's name as the C library would take it: LC_ALL, else LC_CTYPE,
// else LANG.
std::string_view LocaleName()
{
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "C";
}

// Whether a locale name's code set ("language_TERRITORY.codeset@modifier") is
// UTF-8, however it is spelt. It runs before the out-of-memory handling is in
// place, so it allocates nothing: the code set is compared where it stands.
bool NamesUtf8(std::string_view locale)
{
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  constexpr std::string_view Utf8Letters = "utf8";
  std::size_t matched = 0;
  for (const char c : codeset) {
    if (c == '-' || c == '_') {
      continue;
    }
    const char folded = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (matched == Utf8Letters.size() || folded != Utf8Letters[matched]) {
      return false;
    }
    ++matched;
  }
  return matched == Utf8Letters.size();
}

// Whether a call failed only because the descriptor is non-blocking and not
// ready; then the call is made again once it is.
bool MustWait(int error)
{
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until `fd` is ready for `events` (or has hung up, which the next call
// then reports). False when the wait itself fails.
bool WaitUntilReady(int fd, short events)
{
  pollfd watched{fd, events, 0};
  while (systemCalls.poll(&watched, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Whether a call on `fd` that failed with `error` is to be made again: it
// was interrupted, or the descriptor was not ready for `events` and now is.
bool CallAgain(int error, int fd, short events)
{
  return error == EINTR || (MustWait(error) && WaitUntilReady(fd, events));
}

// The one place where the layer calls write(2): every write of the
// standard streams, the first and the rest, passes here, through the table
// that tests stand in for.
inline ssize_t WriteCall(int fd, std::span<const char> bytes) noexcept
{
  return systemCalls.write(fd, bytes.data(), bytes.size());
}

// After a first write(2) that did not take every byte (`put`, as the C
// library's wrapper answers, errno still its own), hands the rest of `bytes`
// to `fd` until every byte is taken or a call fails; a count of 0 is a
// failure too (nothing taken, and no reason given). write(2) may take fewer
// bytes than it is handed: when a signal arrives in the middle (the process
// stopped and continued), when a socket's buffer fills, when a file-size
// limit is reached. None of these is a refusal, so the rest is handed over
// again; a full device refuses it then (ENOSPC, EFBIG). Nothing here
// allocates: the report goes through it.
bool HandOverRest(int fd, std::span<const char> bytes, ssize_t put) noexcept
{
  std::size_t taken = 0;
  for (;;) {
    if (put > 0) {
      taken += static_cast<std::size_t>(put);
    } else if (put == 0 || !CallAgain(errno, fd, POLLOUT)) {
      return false;
    }
    if (taken == bytes.size()) {
      return true;
    }
    put = WriteCall(fd, bytes.subspan(taken));
  }
}

} // namespace

bool WriteRest(int fd, std::span<const char> bytes, long answer) noexcept
{
  ssize_t put = 0;
  if (answer == NoCallMade) {
    put = WriteCall(fd, bytes);
    if (static_cast<std::size_t>(put) == bytes.size()) {
      return true;
    }
  } else if (answer < 0) {
    errno = static_cast<int>(-answer);
    put = -1;
  } else {
    put = answer;
  }
  return HandOverRest(fd, bytes, put);
}

void PrepareProcess()
{
  // Without these a write to a closed pipe, or past the file-size limit,
  // would end the process silently; ignored, the write fails with an error
  // (EPIPE, EFBIG) that the console reports.
  systemCalls.signal(SIGPIPE, SIG_IGN);
  systemCalls.signal(SIGXFSZ, SIG_IGN);
}

void WriteDiagnostic(std::span<const char> bytes) noexcept
{
  if (!bytes.empty()) {
    static_cast<void>(WriteAllNow(StandardError, bytes));
  }
}

bool ShortCountIsComplete(EncodingTag /*outputEncoding*/)
{
  return false; // the rest is handed over again: see HandOverRest
}

EncodingTags ReadEncodingTags()
{
  // The user's locale names the encoding of the terminal, for input and
  // output alike. Its name says whether that is UTF-8, the one distinction
  // made here; reading the name costs no file access at start-up.
  const EncodingTag tag = NamesUtf8(LocaleName()) ? codepage::Utf8 : UsAscii;
  return {tag, tag, tag};
}

void Reencode(std::string& /*text*/, EncodingTag /*from*/, EncodingTag /*to*/)
{
  // The terminal and the program share the locale's one encoding, so there is
  // never anything to convert here.
}

namespace {

void* reportSpace = MAP_FAILED;
std::size_t reportSpaceSize = 0;

} // namespace

void ReserveReportSpace()
{
  // Writable, so that it counts under the data limit (RLIMIT_DATA) as well as
  // the address-space limit, as the library's own mappings will; never
  // touched and MAP_NORESERVE, so it takes no memory. Under a limit too
  // small for the whole of it, as much as can be had, down to the need.
  for (std::size_t size = ReportSpaceSize; size != 0; size = SmallerReportSpace(size)) {
    reportSpace =
        systemCalls.mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reportSpace != MAP_FAILED) {
      reportSpaceSize = size;
      return;
    }
  }
}

void ReleaseReportSpace() noexcept
{
  if (reportSpace != MAP_FAILED) {
    systemCalls.munmap(reportSpace, reportSpaceSize);
    reportSpace = MAP_FAILED;
  }
}

// A console shows no state of the program's own.
void MarkClosingWait(bool /*closing*/) noexcept {}

void ExitProcess(int status) noexcept
{
  systemCalls.exit(status);
  std::abort(); // a stand-in for the exit that returns ends the process all the same
}

} // namespace platform

ReadOutcome StandardInputSource::Read(std::span<char> into)
{
  for (;;) {
    const ssize_t got = platform::systemCalls.read(platform::StandardInput, into.data(), into.size());
    if (got >= 0) {
      return {static_cast<std::size_t>(got), 0};
    }
    const int error = errno;
    if (platform::CallAgain(error, platform::StandardInput, POLLIN)) {
      continue;
    }
    if (error == EPIPE) {
      return {0, 0};
    }
    return {0, platform::ReadErrorCode(error)};
  }
}

} // namespace console
