// pipefeed PROGRAM: reads its own standard input to the end, then runs
// PROGRAM with those bytes on a Windows anonymous pipe as its standard input,
// the pipe's writing end closed: the read after the bytes fails with
// ERROR_BROKEN_PIPE, as when the program that fed the pipe has ended (a
// pipe from Wine's host, a Unix pipe, only ends). Standard output and error
// are pipefeed's own. Ends with PROGRAM's exit status; 1 when the pipe
// cannot be made or PROGRAM not started.
#include "childrun.h"

#include <string>
#include <windows.h>

namespace {

std::string ReadToEnd(HANDLE input)
{
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    bytes.append(buffer, got);
  }
  return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc != 2) {
    return 1;
  }
  const std::string input = ReadToEnd(::GetStdHandle(STD_INPUT_HANDLE));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  // Room for every byte, so that they are all written before the program
  // starts.
  if (::CreatePipe(&reading, &writing, &inherited, static_cast<DWORD>(input.size() + 4096)) == 0 ||
      ::SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0) == 0) {
    return 1;
  }
  DWORD put = 0;
  if (!input.empty() && (::WriteFile(writing, input.data(), static_cast<DWORD>(input.size()), &put, nullptr) == 0 ||
                         put != input.size())) {
    return 1;
  }
  ::CloseHandle(writing);
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = reading;
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  const int status = RunToItsEnd(argv[1], startup, true);
  ::CloseHandle(reading);
  return status;
}
