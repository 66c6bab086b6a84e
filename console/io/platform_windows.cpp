// The platform layer on Windows: ReadFile and WriteFile on the standard
// handles, the console's code pages and the system's default one.
//
// A broken pipe on input is the end of input. A failed read is mapped as on
// Linux: Invalid file handle for a bad handle, Access denied for a refused
// access, Read fault for any other failure.
// A write is one WriteFile, and unlike on Linux a short count is not handed
// over again: a console whose output code page is a Unicode one reports the
// characters it took, not the bytes, so its count cannot tell what is left;
// there a short count is complete, anywhere else it is a failed write.
#include "io/platform.h"

#include "codes/runtimecodes.h"
#include "io/bytestream.h"

#include <cstdlib>
#include <windows.h>

namespace platform {
namespace {

std::uint16_t ReadErrorCode(DWORD error)
{
  switch (error) {
  case ERROR_INVALID_HANDLE:
    return inoutcode::InvalidFileHandle;
  case ERROR_ACCESS_DENIED:
    return inoutcode::AccessDenied;
  default:
    return inoutcode::ReadFault;
  }
}

DWORD Clamp(std::size_t size)
{
  return size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
}

// The one WriteFile of the layer: false when it failed, else the count in
// `put`.
bool WriteOnce(DWORD stream, std::span<const char> bytes, DWORD& put) noexcept
{
  return ::WriteFile(::GetStdHandle(stream), bytes.data(), Clamp(bytes.size()), &put, nullptr) != 0;
}

bool OutputIsConsole()
{
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void* reportSpace = nullptr;

} // namespace

void PrepareProcess()
{
  // No error dialog may wait for a user who is not there.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

void WriteDiagnostic(std::span<const char> bytes) noexcept
{
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteOnce(STD_ERROR_HANDLE, bytes, put) || put == 0) {
      return;
    }
    bytes = bytes.subspan(put);
  }
}

bool ShortCountIsComplete(EncodingTag outputEncoding)
{
  return OutputIsConsole() && IsUnicodeEncoding(outputEncoding);
}

EncodingTags ReadEncodingTags()
{
  return {::GetConsoleCP(), ::GetConsoleOutputCP(), ::GetACP()};
}

void Reencode(std::string& text, EncodingTag from, EncodingTag to)
{
  // Through UTF-16: the console's input code page to wide characters, then
  // to the system's default code page.
  if (text.empty()) {
    return;
  }
  const int length = static_cast<int>(text.size());
  const int wideLength = ::MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) {
    return;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
  const int narrowLength = ::WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (narrowLength <= 0) {
    return;
  }
  std::string converted(static_cast<std::size_t>(narrowLength), '\0');
  ::WideCharToMultiByte(to, 0, wide.data(), wideLength, converted.data(), narrowLength, nullptr, nullptr);
  text = std::move(converted);
}

// Here the back-trace library allocates with malloc: the space is held on the
// C heap itself (its pages untouched, so nothing is resident), and freed
// there for the library to use.
void ReserveReportSpace()
{
  reportSpace = std::malloc(ReportSpaceSize);
}

void ReleaseReportSpace() noexcept
{
  std::free(reportSpace);
  reportSpace = nullptr;
}

void ExitProcess(int status) noexcept
{
  ::ExitProcess(static_cast<UINT>(status));
}

} // namespace platform

platform::ReadOutcome StandardInputSource::Read(std::span<char> into)
{
  DWORD got = 0;
  if (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), into.data(), platform::Clamp(into.size()), &got, nullptr)) {
    return {got, 0};
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE) {
    return {0, 0};
  }
  return {0, platform::ReadErrorCode(error)};
}

bool StandardOutputSink::Write(std::span<const char> bytes)
{
  // One WriteFile, whose count is not handed over again: on a console with a
  // Unicode code page it counts characters, and there a short count is
  // complete; anywhere else it is a failed write.
  DWORD put = 0;
  if (!platform::WriteOnce(STD_OUTPUT_HANDLE, bytes, put)) {
    return false;
  }
  return put == bytes.size() || shortCountIsComplete_;
}
