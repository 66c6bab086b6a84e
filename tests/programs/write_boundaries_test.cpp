// Each write statement is one write(2): one run of each program, traced by
// strace, against NAME.writes beside its transcript case (one line per write
// to standard output, its bytes escaped as Escaped shows them). Equal
// bytes in other boundaries, a statement split or two joined, fail here.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/fakestreams.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const ProgramCase TracedCases[] = {
    {"carsheet", "carsheet", "typical"},
    {"carkinds", "carkinds", "utility"},
    {"carswitch", "carswitch", "utility"},
    {"carfleet", "carfleet", "typical"},
};

int HexValue(char c)
{
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The bytes of each write(2) to descriptor 1 in strace's output, its strings
// shown in hexadecimal (-xx): write(1, "\x41\x62", 2) = 2.
std::vector<std::string> WritesToStandardOutput(const std::string& trace)
{
  std::vector<std::string> writes;
  std::istringstream lines{trace};
  constexpr std::string_view Start = "write(1, \"";
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(Start)) {
      continue;
    }
    std::string bytes;
    std::size_t at = Start.size();
    while (at + 4 <= line.size() && line.compare(at, 2, "\\x") == 0) {
      bytes += static_cast<char>(HexValue(line[at + 2]) * 16 + HexValue(line[at + 3]));
      at += 4;
    }
    writes.push_back(Escaped(bytes, false));
  }
  return writes;
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream stream{text};
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

class WriteBoundaries : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WriteBoundaries, AreTheStatements)
{
  const std::vector<std::string> command = ProgramCommand(GetParam().program);
  if (ProgramsPlatform() != Platform::Linux || command.size() != 1) {
    GTEST_SKIP() << "strace follows the system calls of a program of this machine";
  }
  if (std::string_view{STRACE}.empty()) {
    GTEST_SKIP() << "strace was not found when the tests were configured (Debian: strace)";
  }
  const std::filesystem::path base = CaseBase(GetParam());
  const std::string tracePath = TemporaryPath(std::string{"writes-"} + GetParam().name);
  // The leak checker of a sanitizer build cannot run under a tracer.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  const std::string withoutLeakCheck =
      "ASAN_OPTIONS=" + std::string{sanitizerOptions == nullptr ? "" : sanitizerOptions} + ":detect_leaks=0";
  const std::vector<std::string> traced = {STRACE, "-qq", "-e", "trace=write", "-e", "signal=none",
                                           "-xx", "-s", "65536", "-E", withoutLeakCheck, "-o", tracePath,
                                           command.front()};
  const ProcessResult result = RunProcess(traced, ReadBytes(base.string() + ".in"));
  const std::string trace = ReadBytes(tracePath);
  std::filesystem::remove(tracePath);
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, ReadBytes(base.string() + ".out"));
  EXPECT_EQ(WritesToStandardOutput(trace), Lines(ReadBytes(base.string() + ".writes")));
}

INSTANTIATE_TEST_SUITE_P(OneRunOfEachProgram, WriteBoundaries, ::testing::ValuesIn(TracedCases), CaseName{});

} // namespace
