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
// Every call of the system here goes through the table of
// io/systemcalls_windows.h, which tests stand in for.
#include "io/platform.h"

#include "codes/runtimecodes.h"
#include "io/systemcalls_windows.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace console {

namespace platform {

// The system's own functions, each called from a function of the program:
// a function imported from a DLL has no address before the loader has run,
// and the table is filled before any code runs (constinit), so that the
// console's start-up, whenever it runs, finds it filled.
constinit SystemCalls systemCalls{
    [](DWORD which) { return ::GetStdHandle(which); },
    [](HANDLE handle, LPDWORD mode) { return ::GetConsoleMode(handle, mode); },
    [](HANDLE handle, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED overlapped) {
      return ::ReadFile(handle, into, size, got, overlapped);
    },
    [](HANDLE handle, LPVOID into, DWORD size, LPDWORD got, LPVOID control) {
      return ::ReadConsoleW(handle, into, size, got, control);
    },
    [](HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD put, LPOVERLAPPED overlapped) {
      return ::WriteFile(handle, bytes, size, put, overlapped);
    },
    [] { return ::GetLastError(); },
    [] { return ::GetConsoleCP(); },
    [] { return ::GetConsoleOutputCP(); },
    [] { return ::GetACP(); },
    [](UINT codePage, DWORD flags, LPCCH bytes, int size, LPWSTR wide, int wideSize) {
      return ::MultiByteToWideChar(codePage, flags, bytes, size, wide, wideSize);
    },
    [](UINT codePage, DWORD flags, LPCWCH wide, int wideSize, LPSTR bytes, int size, LPCCH defaultChar,
       LPBOOL usedDefault) {
      return ::WideCharToMultiByte(codePage, flags, wide, wideSize, bytes, size, defaultChar, usedDefault);
    },
    [](UINT mode) { return ::SetErrorMode(mode); },
    [](UINT status) { ::ExitProcess(status); },
};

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
  return systemCalls.WriteFile(systemCalls.GetStdHandle(stream), bytes.data(), Clamp(bytes.size()), &put, nullptr) != 0;
}

bool OutputIsConsole()
{
  DWORD mode = 0;
  return systemCalls.GetConsoleMode(systemCalls.GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool InputIsConsole()
{
  DWORD mode = 0;
  return systemCalls.GetConsoleMode(systemCalls.GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Whether WideCharToMultiByte takes WC_NO_BEST_FIT_CHARS for code page `to`,
// the flag that converts a character `to` lacks into the default character
// ('?') rather than into a look-alike. The rule is Microsoft's, in the
// documentation of WideCharToMultiByte (its dwFlags): for 42 (Symbol),
// 50220, 50221, 50222, 50225, 50227, 50229, 57002 to 57011 (ISCII) and 65000
// (UTF-7) the flags must be 0, for 65001 (UTF-8) and 54936 (GB18030) 0 or
// WC_ERR_INVALID_CHARS; any other flag fails the call with
// ERROR_INVALID_FLAGS. UTF-8 and GB18030 spell every character, so no
// look-alike can come from them; every other code page takes the flag.
bool TakesNoBestFit(EncodingTag to)
{
  constexpr EncodingTag Symbol = 42;
  constexpr EncodingTag Gb18030 = 54936;
  constexpr std::array<EncodingTag, 6> Iso2022{50220, 50221, 50222, 50225, 50227, 50229};
  constexpr EncodingTag IsciiFirst = 57002;
  constexpr EncodingTag IsciiLast = 57011;
  if (to == Symbol || to == Gb18030 || to == codepage::Utf7 || to == codepage::Utf8) {
    return false;
  }
  return std::find(Iso2022.begin(), Iso2022.end(), to) == Iso2022.end() && (to < IsciiFirst || to > IsciiLast);
}

// One conversion of `wide` into code page `to` with `flags`: empty when the
// system refuses it.
std::optional<std::string> NarrowWith(std::wstring_view wide, EncodingTag to, DWORD flags)
{
  const int wideLength = static_cast<int>(wide.size());
  const int length =
      systemCalls.WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::nullopt;
  }
  std::string narrow(static_cast<std::size_t>(length), '\0');
  if (systemCalls.WideCharToMultiByte(to, flags, wide.data(), wideLength, narrow.data(), length, nullptr, nullptr) !=
      length) {
    return std::nullopt;
  }
  return narrow;
}

// `wide` in code page `to`, a character it lacks as '?' wherever the code
// page takes the flag that says so (TakesNoBestFit); empty when the code
// page cannot be converted into. A code page that refuses the flag all the
// same is converted without it: a refused flag never fails a conversion.
std::optional<std::string> Narrow(std::wstring_view wide, EncodingTag to)
{
  if (wide.empty()) {
    return std::string{};
  }
  if (TakesNoBestFit(to)) {
    if (std::optional<std::string> narrow = NarrowWith(wide, to, WC_NO_BEST_FIT_CHARS)) {
      return narrow;
    }
    if (systemCalls.GetLastError() != ERROR_INVALID_FLAGS) {
      return std::nullopt;
    }
  }
  return NarrowWith(wide, to, 0);
}

// `wide` where no code page conversion can be had: the ASCII characters as
// they are (every console code page spells them so), any other as '?'.
std::string AsciiOf(std::wstring_view wide)
{
  std::string narrow(wide.size(), '?');
  std::transform(wide.begin(), wide.end(), narrow.begin(),
                 [](wchar_t unit) { return unit < 0x80 ? static_cast<char>(unit) : '?'; });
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
    if (systemCalls.ReadConsoleW(input, typed.data(), static_cast<DWORD>(typed.size()), &got, nullptr) == 0) {
      return {0, ReadErrorCode(systemCalls.GetLastError())};
    }
    DWORD mode = 0;
    if (got > 0 && typed[0] == L'\x1a' && systemCalls.GetConsoleMode(input, &mode) != 0 && (mode & ENABLE_PROCESSED_INPUT) != 0) {
      return {0, 0};
    }
    std::wstring wide = heldSurrogate + std::wstring{typed.data(), got};
    heldSurrogate.clear();
    // Never all of it: a read that hands over nothing is the end of input.
    if (wide.size() > 1 && IsHighSurrogate(wide.back())) {
      heldSurrogate = wide.back();
      wide.pop_back();
    }
    // A typed line is never a read fault for its code page's sake.
    std::optional<std::string> bytes = Narrow(wide, systemCalls.GetConsoleCP());
    consoleBytes = bytes ? std::move(*bytes) : AsciiOf(wide);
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
  systemCalls.SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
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
  const UINT system = systemCalls.GetACP();
  return {InputIsConsole() ? systemCalls.GetConsoleCP() : system, systemCalls.GetConsoleOutputCP(), system};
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
  const int wideLength = systemCalls.MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) {
    return;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  systemCalls.MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
  if (std::optional<std::string> converted = Narrow(wide, to)) {
    text = std::move(*converted);
  }
}

// Here the back-trace library allocates with malloc: the space is held on the
// C heap itself (its pages untouched, so nothing is resident), and freed
// there for the library to use.
constexpr std::size_t ReportSpaceSize = std::size_t{32} << 20;

void ReserveReportSpace()
{
  reportSpace = std::malloc(ReportSpaceSize);
}

void ReleaseReportSpace() noexcept
{
  std::free(reportSpace);
  reportSpace = nullptr;
}

// A console shows no state of the program's own.
void MarkClosingWait(bool /*closing*/) noexcept {}

void ExitProcess(int status) noexcept
{
  systemCalls.ExitProcess(static_cast<UINT>(status));
  std::abort(); // a stand-in for the exit that returns ends the process all the same
}

} // namespace platform

ReadOutcome StandardInputSource::Read(std::span<char> into)
{
  using platform::systemCalls;
  const HANDLE input = systemCalls.GetStdHandle(STD_INPUT_HANDLE);
  if (platform::InputIsConsole()) {
    return platform::ReadConsole(input, into);
  }
  DWORD got = 0;
  if (systemCalls.ReadFile(input, into.data(), platform::Clamp(into.size()), &got, nullptr)) {
    return {got, 0};
  }
  const DWORD error = systemCalls.GetLastError();
  if (error == ERROR_BROKEN_PIPE) {
    return {0, 0};
  }
  return {0, platform::ReadErrorCode(error)};
}

bool StandardOutputSink::Put(std::span<const char> bytes) const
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

} // namespace console
