// The platform layer in WebAssembly: the standard streams of the JavaScript
// host (platform_wasm.js), under node or in a browser's worker.
//
// The host reports a failed read as a negative count (its ReadFailure), mapped
// here to a console error code: Invalid file handle for a bad descriptor,
// Access denied for a refused access (a directory included), Read fault for
// any other failure. The end of input, a broken pipe included, is a count of
// 0.
#include "io/platform.h"

#include "codes/runtimecodes.h"
#include "io/systemcalls_wasm.h"

#include <cstdlib>
#include <unistd.h>

// The host's imports (platform_wasm.js).
extern "C" {
int vehicules_read_input(char* buffer, std::size_t size);
int vehicules_write(int descriptor, const char* buffer, std::size_t size);
void vehicules_closing_wait(int closing);
}

namespace console {
namespace platform {

constinit SystemCalls systemCalls{vehicules_read_input, vehicules_write, vehicules_closing_wait, ::_exit};

namespace {

constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

// The host's failed reads, as platform_wasm.js's ReadFailure names them.
constexpr int HostBadDescriptor = -1;
constexpr int HostAccessRefused = -2;

std::uint16_t ReadErrorCode(int failure)
{
  switch (failure) {
  case HostBadDescriptor:
    return inoutcode::InvalidFileHandle;
  case HostAccessRefused:
    return inoutcode::AccessDenied;
  default:
    return inoutcode::ReadFault;
  }
}

// Hands `bytes` to the host until every byte is taken or a call fails (or
// takes nothing); returns how many were taken. The host counts bytes, as
// write(2) does, so a short count only means "the rest, again".
std::size_t WriteAll(int descriptor, std::span<const char> bytes) noexcept
{
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const int put = systemCalls.write(descriptor, bytes.data() + taken, bytes.size() - taken);
    if (put <= 0) {
      break;
    }
    taken += static_cast<std::size_t>(put);
  }
  return taken;
}

} // namespace

void PrepareProcess()
{
  // No signals: a write to a pipe whose reader has gone fails with an error.
}

void WriteDiagnostic(std::span<const char> bytes) noexcept
{
  WriteAll(StandardError, bytes);
}

bool ShortCountIsComplete(EncodingTag /*outputEncoding*/)
{
  return false; // the rest is handed over again: see StandardOutputSink::Write
}

EncodingTags ReadEncodingTags()
{
  // Both a browser's terminal and node's streams carry UTF-8.
  return {codepage::Utf8, codepage::Utf8, codepage::Utf8};
}

void Reencode(std::string& /*text*/, EncodingTag /*from*/, EncodingTag /*to*/)
{
  // One encoding throughout: nothing to convert.
}

// The report's lookups run in the host and take nothing of the program's
// memory, so no space is kept back for them.
void ReserveReportSpace() {}

void ReleaseReportSpace() noexcept {}

void MarkClosingWait(bool closing) noexcept
{
  systemCalls.closingWait(closing ? 1 : 0);
}

void ExitProcess(int status) noexcept
{
  // The host ends the run with `status`: node's exit status, or the page's
  // message that the program has ended.
  systemCalls.exit(status);
  std::abort(); // a stand-in for the exit that returns ends the process all the same
}

} // namespace platform

ReadOutcome StandardInputSource::Read(std::span<char> into)
{
  const int got = platform::systemCalls.readInput(into.data(), into.size());
  if (got < 0) {
    return {0, platform::ReadErrorCode(got)};
  }
  return {static_cast<std::size_t>(got), 0};
}

bool StandardOutputSink::Put(std::span<const char> bytes) const
{
  // The host counts bytes: the rest is handed over again; a failure, or a
  // call that takes nothing, is a failed write.
  return platform::WriteAll(platform::StandardOutput, bytes) == bytes.size();
}

} // namespace console
