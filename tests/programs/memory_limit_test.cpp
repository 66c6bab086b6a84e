// Memory exhaustion in the real programs, confined to a small address space:
// every run ends with the out-of-memory report and status 217.
#include "support/memoryexhaustion.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Limit = std::size_t{96} << 20;

const std::string OutOfMemoryReport = ReportPattern("EOutOfMemory: Out of memory");

ProcessResult RunLimited(const std::string& program, const std::string& input)
{
  ProcessOptions options;
  options.limit = std::chrono::seconds{60};
  const std::vector<std::string> command = ProgramCommandWithin(program, Limit, options);
  return RunProcess(command, input, options);
}

TEST(MemoryLimit, AnswerLongerThanMemoryInCarfleet)
{
  ExpectOutOfMemoryAtFirstPrompt(RunLimited("carfleet", AnswerLongerThan(Limit)));
}

TEST(MemoryLimit, FleetLargerThanMemory)
{
  std::string input;
  for (int i = 0; i < 1'500'000; ++i) {
    input += "o\n0\nA brand of thirty-two bytes ...\n1\n2\n";
  }
  const ProcessResult result = RunLimited("carfleet", input);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(OutOfMemoryReport, result.err), "") << result.err;
  EXPECT_EQ(result.out.find(">>>"), std::string::npos) << "nothing is listed";
}

// The report names the routines even when memory is gone.
TEST(MemoryLimit, ReportStillNamesTheMainRoutine)
{
  const ProcessResult result = RunLimited("carfleet", std::string(Limit + (std::size_t{16} << 20), 'x') + "\n");
  EXPECT_NE(result.err.find("  main,  line "), std::string::npos) << result.err;
}

} // namespace
