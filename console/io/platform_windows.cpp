// The platform layer on Windows: ReadFile and WriteFile on the standard
// handles (a console is read as UTF-16 and converted here), the console's
// code pages and the system's default one.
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

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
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

bool InputIsConsole()
{
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// The flag that converts a character `to` lacks into the default character
// ('?') rather than into a look-alike. UTF-8 and GB18030 spell every
// character and take no such flag (the call would fail); every other system
// code page is a single- or double-byte one that takes it.
DWORD NoBestFit(EncodingTag to)
{
  constexpr EncodingTag Gb18030 = 54936;
  return to == CP_UTF8 || to == Gb18030 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// `wide` in code page `to`, a character it lacks as '?'; empty when the code
// page cannot be converted into.
std::optional<std::string> Narrow(std::wstring_view wide, EncodingTag to)
{
  if (wide.empty()) {
    return std::string{};
  }
  const int wideLength = static_cast<int>(wide.size());
  const DWORD flags = NoBestFit(to);
  const int length = ::WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::nullopt;
  }
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(to, flags, wide.data(), wideLength, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// What a console read handed over and no read has taken yet: bytes in the
// input code page, and the first half of a character whose second half the
// next console read brings.
std::string consoleBytes;
std::wstring heldSurrogate;

bool IsHighSurrogate(wchar_t unit)
{
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// A read of the console, as ReadFile reads it, but for the conversion: the
// console's own conversion of typed characters into its input code page
// fits a character the code page lacks to a look-alike (a fullwidth STOP
// would come as STOP), so the characters are read as they were typed
// (ReadConsoleW) and converted here, a character the code page lacks as '?'.
// As with ReadFile, a read that begins with Ctrl-Z (Ctrl-Z, then Enter) is the
// end of input where the console processes control keys.
ReadOutcome ReadConsole(HANDLE input, std::span<char> into)
{
  if (consoleBytes.empty()) {
    std::array<wchar_t, 256> typed{};
    DWORD got = 0;
    if (::ReadConsoleW(input, typed.data(), static_cast<DWORD>(typed.size()), &got, nullptr) == 0) {
      return {0, ReadErrorCode(::GetLastError())};
    }
    DWORD mode = 0;
    if (got > 0 && typed[0] == L'\x1a' && ::GetConsoleMode(input, &mode) != 0 && (mode & ENABLE_PROCESSED_INPUT) != 0) {
      return {0, 0};
    }
    std::wstring wide = heldSurrogate + std::wstring{typed.data(), got};
    heldSurrogate.clear();
    // Never all of it: a read that hands over nothing is the end of input.
    if (wide.size() > 1 && IsHighSurrogate(wide.back())) {
      heldSurrogate = wide.back();
      wide.pop_back();
    }
    std::optional<std::string> bytes = Narrow(wide, ::GetConsoleCP());
    if (!bytes) {
      return {0, ReadErrorCode(::GetLastError())};
    }
    consoleBytes = std::move(*bytes);
  }
  const std::size_t count = std::min(into.size(), consoleBytes.size());
  std::copy_n(consoleBytes.begin(), count, into.begin());
  consoleBytes.erase(0, count);
  return {count, 0};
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
  // Bytes that do not come from the console (a file, a pipe) were not typed
  // in its code page: they are taken as the system's, and nothing converts
  // them.
  const UINT system = ::GetACP();
  return {InputIsConsole() ? ::GetConsoleCP() : system, ::GetConsoleOutputCP(), system};
}

void Reencode(std::string& text, EncodingTag from, EncodingTag to)
{
  // Through UTF-16: the console's input code page to wide characters, then
  // to the system's default code page. Bytes that are no character of the
  // input code page become U+FFFD (no MB_ERR_INVALID_CHARS, which would fail
  // the whole line for one bad byte and leave it in the wrong code page),
  // and so a '?' like any character the system's code page lacks. No "best
  // fit" either (Narrow): that would turn look-alikes into other letters (a
  // fullwidth STOP into STOP), so that a typed answer would read as one it
  // is not.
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
  if (std::optional<std::string> converted = Narrow(wide, to)) {
    text = std::move(*converted);
  }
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
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  static const bool console = platform::InputIsConsole();
  if (console) {
    return platform::ReadConsole(input, into);
  }
  DWORD got = 0;
  if (::ReadFile(input, into.data(), platform::Clamp(into.size()), &got, nullptr)) {
    return {got, 0};
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE) {
    return {0, 0};
  }
  return {0, platform::ReadErrorCode(error)};
}

bool StandardOutputSink::Put(std::span<const char> bytes)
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
