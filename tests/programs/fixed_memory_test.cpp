// Memory exhaustion in the WebAssembly programs, whose memory has a fixed
// size (WASM_MEMORY bytes) and cannot grow: an answer longer than the whole
// memory ends with the out-of-memory report, at the line of the read, and
// status 217.
#include "support/processrun.h"
#include "support/reportpattern.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FixedMemory, AnswerLongerThanMemoryInCarfleet)
{
  ProcessOptions options;
  options.limit = std::chrono::seconds{60};
  const ProcessResult result =
      RunProcess(ProgramCommand("carfleet"), std::string(std::size_t{WASM_MEMORY} + (16 << 20), 'S') + "\n", options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  const std::string report = ReportPattern(
      "EOutOfMemory: Out of memory",
      "  ${addr}  main,  line {line:programs/carfleet/carfleet.cpp:ReadLongLine(Arret)} of carfleet.cpp\n{more}");
  EXPECT_EQ(MatchReport(report, result.err), "") << result.err;
  EXPECT_EQ(result.out, "Saisie nouvelle voiture (STOP ou autre) ? ");
}

} // namespace
