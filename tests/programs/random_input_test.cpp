// Whole-program fuzzing: seeded random and mutated inputs on a pipe to each of
// the four programs. Every run must end with status 0 and nothing on standard
// error, or with 217 and a well-formed report; never a signal, a hang or any
// other status. The count of runs and their size are bounded.
#include "support/casefiles.h"
#include "support/processrun.h"
#include "support/reportpattern.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int RunsPerProgram = 150;

const std::string InvalidInputReport = ReportPattern("EInOutError: Invalid input");

// The pieces random inputs are made of: the risky bytes and tokens.
const std::vector<std::string> Pieces = {
    "\n", "\r\n", "\r", "\n\r", "\x1a", std::string(1, '\0'), " ", "\t", "STOP", "STOP\n", "stop", "1", "0", "-1",
    "+0012", "$1F", "x1f", "0X7", "%101", "&17", "-$1", "9223372036854775807", "-9223372036854775808",
    "9223372036854775808", "$FFFFFFFFFFFFFFFF", "18446744073709551616", "4294967297", "2147483648", "abc", "1.5",
    "1e3", "--5", "$-1", "0x", "$", "-", std::string(300, '7'), std::string(600, 'B'), std::string(255, '0') + "1"};

std::string RandomBytes(std::mt19937& random)
{
  std::string input;
  const int pieces = std::uniform_int_distribution<int>{0, 60}(random);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 4 == 0) {
      input += static_cast<char>(random() % 256);
    } else {
      input += Pieces[random() % Pieces.size()];
    }
  }
  return input;
}

std::vector<std::string> TranscriptInputs(const std::string& program)
{
  std::vector<std::string> inputs;
  for (const std::filesystem::path& base : CaseBases(program)) {
    inputs.push_back(ReadBytes(base.string() + ".in"));
  }
  return inputs;
}

// A transcript's input with a few bytes flipped, inserted or removed.
std::string Mutated(std::string input, std::mt19937& random)
{
  const int edits = std::uniform_int_distribution<int>{1, 6}(random);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = input.empty() ? 0 : random() % input.size();
    switch (random() % 3) {
    case 0:
      if (!input.empty()) {
        input[at] = static_cast<char>(random() % 256);
      }
      break;
    case 1:
      input.insert(at, Pieces[random() % Pieces.size()]);
      break;
    default:
      if (!input.empty()) {
        input.erase(at, 1 + random() % 4);
      }
      break;
    }
  }
  return input;
}

class RandomInput : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomInput, EndsNormallyOrWithAReport)
{
  const std::string program = GetParam();
  const std::vector<std::string> transcripts = TranscriptInputs(program);
  std::mt19937 random{static_cast<std::mt19937::result_type>(std::hash<std::string>{}(program))};
  for (int run = 0; run < RunsPerProgram; ++run) {
    const std::string input = run % 2 == 0 ? RandomBytes(random) : Mutated(transcripts[random() % transcripts.size()], random);
    const ProcessResult result = RunProcess(ProgramCommand(program), input);
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.signal, 0);
    if (result.status == 0) {
      ASSERT_EQ(result.err, "");
    } else {
      ASSERT_EQ(result.status, 217);
      ASSERT_EQ(MatchReport(InvalidInputReport, result.err), "") << result.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomInput, ::testing::Values("carsheet", "carkinds", "carswitch", "carfleet"),
                         [](const ::testing::TestParamInfo<const char*>& tested) { return std::string{tested.param}; });

} // namespace
