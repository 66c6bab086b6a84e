// The Windows layer's rules, with its system calls stood in for (run under
// Wine by the windows preset): a console read converts what was typed into
// the console's code page, holds the first half of a character split between
// two reads, and ends the input at a Ctrl-Z that begins it; the conversion
// passes the no-look-alike flag only to the code pages that take it, and a
// refused conversion is never a read fault; a short write count is complete
// only on a console with a Unicode code page; a failed read gives the
// console's code; no error dialog is left to wait for a user.
#include "codes/runtimecodes.h"
#include "io/platform.h"
#include "io/systemcalls_windows.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

using namespace console;

namespace {

// Stand-ins for the standard handles: addresses of the test's own, which no
// handle of the system is; the layer only hands them back to the stand-ins.
std::array<char, 3> standardHandles{};
HANDLE const InputHandle = &standardHandles[0];
HANDLE const OutputHandle = &standardHandles[1];
HANDLE const ErrorHandle = &standardHandles[2];

// One scripted read: the characters typed (a console) or the bytes (a file),
// or, with `error`, a failed call.
struct ScriptedRead {
  std::wstring typed;
  std::string bytes = {};
  DWORD error = 0;
};

// One conversion into a code page, as the layer asked for it (its first
// call, which measures the result).
struct Conversion {
  UINT codePage;
  DWORD flags;
  friend bool operator==(const Conversion&, const Conversion&) = default;
};

// The system as a test sets it, and what the layer asked of it.
struct Script {
  bool inputIsConsole = true;
  bool outputIsConsole = true;
  DWORD inputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
  UINT inputCodePage = 65001;
  UINT outputCodePage = 65001;
  UINT systemCodePage = 1252;
  std::deque<ScriptedRead> reads;
  std::deque<DWORD> writeCounts; // each WriteFile's count; 0 fails the call
  // The code pages whose conversion refuses any flag, and whether every
  // conversion into a code page is refused.
  std::vector<UINT> refuseFlags;
  bool refuseConversions = false;

  DWORD lastError = 0;
  std::vector<UINT> errorModes;
  std::vector<std::string> written;
  std::vector<HANDLE> writeHandles;
  std::vector<Conversion> conversions;
};

Script* script = nullptr;
platform::SystemCalls theSystem; // the system's own calls, for the conversions

HANDLE WINAPI FakeGetStdHandle(DWORD which)
{
  switch (which) {
  case STD_INPUT_HANDLE:
    return InputHandle;
  case STD_OUTPUT_HANDLE:
    return OutputHandle;
  default:
    return ErrorHandle;
  }
}

WINBOOL WINAPI FakeGetConsoleMode(HANDLE handle, LPDWORD mode)
{
  const bool console = handle == InputHandle ? script->inputIsConsole : script->outputIsConsole;
  if (!console) {
    script->lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  *mode = handle == InputHandle ? script->inputMode : ENABLE_PROCESSED_OUTPUT;
  return TRUE;
}

// The next scripted read, or a failure when the script has none left.
ScriptedRead NextRead()
{
  EXPECT_FALSE(script->reads.empty()) << "a read more than the script has";
  if (script->reads.empty()) {
    return {{}, {}, ERROR_READ_FAULT};
  }
  ScriptedRead next = script->reads.front();
  script->reads.pop_front();
  return next;
}

// The next scripted read, of the console's characters (`typed`) or a file's
// bytes, delivered into `into` (room for `size` units).
template <typename Unit>
WINBOOL Deliver(std::basic_string<Unit> ScriptedRead::*units, HANDLE handle, LPVOID into, DWORD size, LPDWORD got)
{
  EXPECT_EQ(handle, InputHandle);
  const ScriptedRead next = NextRead();
  if (next.error != 0) {
    script->lastError = next.error;
    return FALSE;
  }
  const std::basic_string<Unit>& delivered = next.*units;
  EXPECT_LE(delivered.size(), size);
  delivered.copy(static_cast<Unit*>(into), size);
  *got = static_cast<DWORD>(delivered.size());
  return TRUE;
}

WINBOOL WINAPI FakeReadConsoleW(HANDLE handle, LPVOID into, DWORD size, LPDWORD got, LPVOID /*control*/)
{
  return Deliver(&ScriptedRead::typed, handle, into, size, got);
}

WINBOOL WINAPI FakeReadFile(HANDLE handle, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED /*overlapped*/)
{
  return Deliver(&ScriptedRead::bytes, handle, into, size, got);
}

WINBOOL WINAPI FakeWriteFile(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD put, LPOVERLAPPED /*overlapped*/)
{
  script->written.emplace_back(static_cast<const char*>(bytes), size);
  script->writeHandles.push_back(handle);
  EXPECT_FALSE(script->writeCounts.empty()) << "a write more than the script has";
  const DWORD count = script->writeCounts.empty() ? 0 : script->writeCounts.front();
  if (!script->writeCounts.empty()) {
    script->writeCounts.pop_front();
  }
  if (count == 0) {
    script->lastError = ERROR_DISK_FULL;
    return FALSE;
  }
  *put = count;
  return TRUE;
}

DWORD WINAPI FakeGetLastError()
{
  return script->lastError;
}

UINT WINAPI FakeGetConsoleCP()
{
  return script->inputCodePage;
}

UINT WINAPI FakeGetConsoleOutputCP()
{
  return script->outputCodePage;
}

UINT WINAPI FakeGetACP()
{
  return script->systemCodePage;
}

// The system's own conversion, but for the refusals the script asks for.
int WINAPI FakeWideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR narrow,
                                   int narrowLength, LPCCH defaultChar, LPBOOL usedDefault)
{
  if (narrowLength == 0) { // the measure that opens each conversion
    script->conversions.push_back({codePage, flags});
  }
  if (script->refuseConversions) {
    script->lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (flags != 0 && std::find(script->refuseFlags.begin(), script->refuseFlags.end(), codePage) !=
                        script->refuseFlags.end()) {
    script->lastError = ERROR_INVALID_FLAGS;
    return 0;
  }
  const int length =
      theSystem.WideCharToMultiByte(codePage, flags, wide, wideLength, narrow, narrowLength, defaultChar, usedDefault);
  script->lastError = theSystem.GetLastError();
  return length;
}

UINT WINAPI FakeSetErrorMode(UINT mode)
{
  script->errorModes.push_back(mode);
  return 0;
}

class WindowsCalls : public testing::Test {
protected:
  WindowsCalls()
  {
    script = &script_;
    theSystem = platform::systemCalls;
    platform::SystemCalls& calls = platform::systemCalls;
    calls.GetStdHandle = FakeGetStdHandle;
    calls.GetConsoleMode = FakeGetConsoleMode;
    calls.ReadFile = FakeReadFile;
    calls.ReadConsoleW = FakeReadConsoleW;
    calls.WriteFile = FakeWriteFile;
    calls.GetLastError = FakeGetLastError;
    calls.GetConsoleCP = FakeGetConsoleCP;
    calls.GetConsoleOutputCP = FakeGetConsoleOutputCP;
    calls.GetACP = FakeGetACP;
    calls.WideCharToMultiByte = FakeWideCharToMultiByte; // MultiByteToWideChar: the system's own
    calls.SetErrorMode = FakeSetErrorMode;
  }
  ~WindowsCalls() override
  {
    platform::systemCalls = theSystem;
    script = nullptr;
  }
  WindowsCalls(const WindowsCalls&) = delete;
  WindowsCalls& operator=(const WindowsCalls&) = delete;

  void TearDown() override
  {
    EXPECT_TRUE(script_.reads.empty()) << "scripted reads left unmade";
    EXPECT_TRUE(script_.writeCounts.empty()) << "scripted writes left unmade";
  }

  // One read of standard input, into a buffer of `size` bytes; the bytes it
  // delivered, or its error code after "error ".
  static std::string Read(std::size_t size = 256)
  {
    StandardInputSource source;
    std::string buffer(size, '\0');
    const ReadOutcome outcome = source.Read(buffer);
    if (outcome.error != 0) {
      return "error " + std::to_string(outcome.error);
    }
    return buffer.substr(0, outcome.count);
  }

  Script script_;
};

using Texts = std::vector<std::string>;

// The code pages' conversions: what the console's code page makes of the
// typed characters, and whether the layer asked for the no-look-alike flag.
struct TypedConversion {
  const char* name;
  UINT codePage;
  std::wstring typed;
  std::string bytes;
  DWORD flags;
};

const TypedConversion TypedConversions[] = {
    {"utf8_takes_no_flag", 65001, L"Citro\u00ebn\r\n", "Citro\xc3\xabn\r\n", 0},
    {"utf7_takes_no_flag", 65000, L"Alpha\r\n", "Alpha\r\n", 0},
    {"utf7_accented", 65000, L"Citro\u00ebn\r\n", "Citro+AOs-n\r\n", 0},
    {"gb18030_takes_no_flag", 54936, L"Alpha\r\n", "Alpha\r\n", 0},
    {"symbol_takes_no_flag", 42, L"Alpha\r\n", "Alpha\r\n", 0},
    {"iso2022_takes_no_flag", 50220, L"Alpha\r\n", "Alpha\r\n", 0},
    {"iso2022_last_takes_no_flag", 50229, L"Alpha\r\n", "Alpha\r\n", 0},
    {"iscii_first_takes_no_flag", 57002, L"Alpha\r\n", "Alpha\r\n", 0},
    {"iscii_last_takes_no_flag", 57011, L"Alpha\r\n", "Alpha\r\n", 0},
    {"ansi_no_look_alike", 1252, L"\uFF33\uFF34\uFF2F\uFF30\r\n", "????\r\n", WC_NO_BEST_FIT_CHARS},
    {"oem_no_look_alike", 437, L"Citro\u00ebn \u0141\r\n", "Citro\x89n ?\r\n", WC_NO_BEST_FIT_CHARS},
    {"shift_jis_takes_the_flag", 932, L"\u65E5\u672C\r\n", "\x93\xfa\x96\x7b\r\n", WC_NO_BEST_FIT_CHARS},
    {"just_outside_iscii_takes_the_flag", 57012, L"Alpha\r\n", "", WC_NO_BEST_FIT_CHARS},
};

class WindowsConsoleCodePage : public WindowsCalls, public testing::WithParamInterface<TypedConversion> {};

// Every console read converts what was typed, at any code page: it never
// fails for the code page's sake. (57012 is no code page: the system
// refuses it, and the ASCII characters come as typed.)
TEST_P(WindowsConsoleCodePage, ConvertsTheTypedLine)
{
  const TypedConversion& row = GetParam();
  script_.inputCodePage = row.codePage;
  script_.reads = {{row.typed}};
  const std::string expected = row.bytes.empty() ? "Alpha\r\n" : row.bytes;
  EXPECT_EQ(Read(), expected);
  ASSERT_FALSE(script_.conversions.empty());
  EXPECT_EQ(script_.conversions.front(), (Conversion{row.codePage, row.flags}));
}

INSTANTIATE_TEST_SUITE_P(CodePages, WindowsConsoleCodePage, testing::ValuesIn(TypedConversions), CaseName{});

// A code page that refuses the flag, though the rule says it takes it, is
// converted without it: the line comes, look-alikes and all.
TEST_F(WindowsCalls, AConversionRefusedForItsFlagIsMadeWithout)
{
  script_.inputCodePage = 1252;
  script_.refuseFlags = {1252};
  script_.reads = {{L"Citro\u00ebn\r\n"}};
  EXPECT_EQ(Read(), "Citro\xebn\r\n");
  EXPECT_EQ(script_.conversions, (std::vector<Conversion>{{1252, WC_NO_BEST_FIT_CHARS}, {1252, 0}}));
}

// Where no conversion can be had at all, the ASCII characters pass as they
// were typed and any other is '?': still no read fault.
TEST_F(WindowsCalls, ALineNoConversionTakesKeepsItsAsciiCharacters)
{
  script_.refuseConversions = true;
  script_.reads = {{L"Citro\u00ebn\r\n"}};
  EXPECT_EQ(Read(), "Citro?n\r\n");
}

// A character typed as two UTF-16 units may come from two console reads:
// the first half is held until the second comes, and the character is
// converted whole.
TEST_F(WindowsCalls, TheFirstHalfOfASplitCharacterIsHeldForTheNextRead)
{
  script_.reads = {{L"A\xD83D"}, {L"\xDE00\r\n"}};
  EXPECT_EQ(Read(), "A");
  EXPECT_EQ(Read(), "\xF0\x9F\x98\x80\r\n");
}

// A read of one unit alone hands it over: holding it would make the read
// empty, which is the end of input.
TEST_F(WindowsCalls, ALoneFirstHalfIsNotHeld)
{
  script_.reads = {{L"\xD83D"}};
  EXPECT_FALSE(Read().empty());
}

// What a console read converted and the buffer could not take is handed out
// by the next reads, without another console read.
TEST_F(WindowsCalls, ConvertedBytesBeyondTheBufferComeWithTheNextReads)
{
  script_.reads = {{L"Citro\u00ebn\r\n"}};
  EXPECT_EQ(Read(4), "Citr");
  EXPECT_EQ(Read(4), "o\xc3\xabn");
  EXPECT_EQ(Read(4), "\r\n");
}

// A console read that begins with Ctrl-Z is the end of input where the
// console processes control keys; elsewhere, or later in the line, Ctrl-Z
// is a byte like any other.
struct CtrlZCase {
  const char* name;
  DWORD mode;
  std::wstring typed;
  std::string bytes;
};

const CtrlZCase CtrlZCases[] = {
    {"at_the_start_processed", ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT, L"\x1a\r\n", ""},
    {"alone_processed", ENABLE_PROCESSED_INPUT, L"\x1a", ""},
    {"at_the_start_unprocessed", ENABLE_LINE_INPUT, L"\x1a\r\n", "\x1a\r\n"},
    {"later_in_the_line", ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT, L"ab\x1a\r\n", "ab\x1a\r\n"},
};

class WindowsCtrlZ : public WindowsCalls, public testing::WithParamInterface<CtrlZCase> {};

TEST_P(WindowsCtrlZ, EndsTheInputOnlyAtTheStartOfAProcessedRead)
{
  const CtrlZCase& row = GetParam();
  script_.inputMode = row.mode;
  script_.reads = {{row.typed}};
  EXPECT_EQ(Read(), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Reads, WindowsCtrlZ, testing::ValuesIn(CtrlZCases), CaseName{});

// A write is one WriteFile. A short count is complete only on a console
// whose output code page is a Unicode one (it counts characters there);
// anywhere else it is a failed write, and nothing is handed over again.
struct WriteCountCase {
  const char* name;
  bool console;
  UINT outputCodePage;
  DWORD put; // 0: the call fails
  bool written;
};

const WriteCountCase WriteCountCases[] = {
    {"whole_on_a_utf8_console", true, 65001, 9, true},
    {"short_on_a_utf8_console", true, 65001, 7, true},
    {"short_on_a_utf7_console", true, 65000, 7, true},
    {"short_on_a_utf16_console", true, 1200, 7, true},
    {"short_on_an_oem_console", true, 437, 7, false},
    {"short_on_a_pipe_at_utf8", false, 65001, 7, false},
    {"whole_on_a_pipe", false, 437, 9, true},
    {"failed_on_a_utf8_console", true, 65001, 0, false},
};

class WindowsWriteCount : public WindowsCalls, public testing::WithParamInterface<WriteCountCase> {};

TEST_P(WindowsWriteCount, IsCompleteOnlyWhereTheConsoleCountsCharacters)
{
  const WriteCountCase& row = GetParam();
  script_.outputIsConsole = row.console;
  script_.writeCounts = {row.put};
  StandardOutputSink sink{row.outputCodePage};
  EXPECT_EQ(sink.Write(std::string_view{"Marque = "}), row.written);
  EXPECT_EQ(script_.written, Texts{"Marque = "});
  EXPECT_EQ(script_.writeHandles, std::vector<HANDLE>{OutputHandle});
}

INSTANTIATE_TEST_SUITE_P(Counts, WindowsWriteCount, testing::ValuesIn(WriteCountCases), CaseName{});

// The diagnostic goes to standard error, and a short count there is handed
// over again until every byte is taken or a call takes nothing.
TEST_F(WindowsCalls, TheDiagnosticHandsOverTheRestOnStandardError)
{
  script_.writeCounts = {2, 1};
  platform::WriteDiagnostic(std::string_view{"abc"});
  EXPECT_EQ(script_.written, (Texts{"abc", "c"}));
  EXPECT_EQ(script_.writeHandles, (std::vector<HANDLE>{ErrorHandle, ErrorHandle}));
  script_.writeCounts = {1, 0};
  platform::WriteDiagnostic(std::string_view{"ab"});
  EXPECT_EQ(script_.written.size(), 4U);
}

// A failed read gives the console's code, from a file or a console; a broken
// pipe is the end of input.
struct ReadFailureCase {
  const char* name;
  bool console;
  DWORD error;
  std::uint16_t code;
};

const ReadFailureCase ReadFailureCases[] = {
    {"broken_pipe", false, ERROR_BROKEN_PIPE, 0},
    {"bad_handle", false, ERROR_INVALID_HANDLE, inoutcode::InvalidFileHandle},
    {"access_denied", false, ERROR_ACCESS_DENIED, inoutcode::AccessDenied},
    {"other_file_error", false, ERROR_READ_FAULT, inoutcode::ReadFault},
    {"bad_console_handle", true, ERROR_INVALID_HANDLE, inoutcode::InvalidFileHandle},
    {"other_console_error", true, ERROR_NOT_ENOUGH_MEMORY, inoutcode::ReadFault},
};

class WindowsReadFailure : public WindowsCalls, public testing::WithParamInterface<ReadFailureCase> {};

TEST_P(WindowsReadFailure, GivesTheConsoleCode)
{
  const ReadFailureCase& row = GetParam();
  script_.inputIsConsole = row.console;
  script_.reads = {{{}, {}, row.error}};
  EXPECT_EQ(Read(), row.code == 0 ? "" : "error " + std::to_string(row.code));
}

INSTANTIATE_TEST_SUITE_P(Reads, WindowsReadFailure, testing::ValuesIn(ReadFailureCases), CaseName{});

// A standard input that is no console is read as it comes, and tagged with
// the system's code page, so that nothing converts it.
TEST_F(WindowsCalls, AFileIsReadAsItComesInTheSystemCodePage)
{
  script_.inputIsConsole = false;
  script_.inputCodePage = 850;
  script_.reads = {{{}, "Citro\xc3\xabn\r\n"}};
  EXPECT_EQ(Read(), "Citro\xc3\xabn\r\n");
  EXPECT_TRUE(script_.conversions.empty());
  const platform::EncodingTags tags = platform::ReadEncodingTags();
  EXPECT_EQ(tags.input, 1252U);
  EXPECT_EQ(tags.output, 65001U);
  EXPECT_EQ(tags.systemDefault, 1252U);
}

// A line in the console's code page re-encoded into the system's: through
// UTF-16, with the same rule for the flag.
TEST_F(WindowsCalls, ReencodingFollowsTheSameRuleForTheFlag)
{
  std::string text = "Citro+AOs-n";
  platform::Reencode(text, 65000, 1252);
  EXPECT_EQ(text, "Citro\xebn");
  EXPECT_EQ(script_.conversions, (std::vector<Conversion>{{1252, WC_NO_BEST_FIT_CHARS}}));
  script_.conversions.clear();
  text = "\xef\xbc\xb3TOP";
  platform::Reencode(text, 65001, 65000);
  EXPECT_EQ(text, "+/zM-TOP");
  EXPECT_EQ(script_.conversions, (std::vector<Conversion>{{65000, 0}}));
}

// No error dialog may wait for a user who is not there.
TEST_F(WindowsCalls, TheProcessShowsNoErrorDialog)
{
  platform::PrepareProcess();
  EXPECT_EQ(script_.errorModes, std::vector<UINT>{SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX});
}

} // namespace
