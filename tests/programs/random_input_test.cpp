// Whole-program fuzzing: seeded random and mutated inputs on a pipe to each of
// the four programs. Every run must end with status 0 and nothing on standard
// error, or with 217 and a well-formed report; never a signal, a hang or any
// other status. The count of runs and their size are bounded.
//
// The inputs are the same on every standard library: each program has its
// own fixed seed, and the draws use the engine's own numbers, which the
// language fixes, with no distribution, whose results it leaves open.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/fakestreams.h"
#include "support/processrun.h"
#include "support/programcommand.h"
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
  const auto pieces = random() % 61;
  for (std::uint_fast32_t i = 0; i < pieces; ++i) {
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
  const auto edits = 1 + random() % 6;
  for (std::uint_fast32_t i = 0; i < edits; ++i) {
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

struct RandomProgram {
  const char* name;
  std::mt19937::result_type seed;
};

class RandomInput : public ::testing::TestWithParam<RandomProgram> {};

TEST_P(RandomInput, EndsNormallyOrWithAReport)
{
  const std::string program = GetParam().name;
  const std::vector<std::string> transcripts = TranscriptInputs(program);
  std::mt19937 random{GetParam().seed};
  for (int run = 0; run < RunsPerProgram; ++run) {
    const std::string input = run % 2 == 0 ? RandomBytes(random) : Mutated(transcripts[random() % transcripts.size()], random);
    const ProcessResult result = RunProcess(ProgramCommand(program), input);
    // Built only when a check fails: the run and its whole input.
    const auto failedOn = [&] { return "run " + std::to_string(run) + " on the input \"" + Escaped(input) + "\""; };
    ASSERT_FALSE(result.timedOut) << failedOn();
    ASSERT_EQ(result.signal, 0) << failedOn();
    if (result.status == 0) {
      ASSERT_EQ(result.err, "") << failedOn();
    } else {
      ASSERT_EQ(result.status, 217) << failedOn();
      ASSERT_EQ(MatchReport(InvalidInputReport, result.err), "") << result.err << failedOn();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomInput,
                         ::testing::Values(RandomProgram{"carsheet", 1}, RandomProgram{"carkinds", 2},
                                           RandomProgram{"carswitch", 3}, RandomProgram{"carfleet", 4}),
                         CaseName{});

} // namespace
