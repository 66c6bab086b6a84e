// The answer longer than memory and what its run must show; see
// memoryexhaustion.h.
#include "support/memoryexhaustion.h"

#include "support/reportpattern.h"

#include <gtest/gtest.h>

std::string AnswerLongerThan(std::size_t memory)
{
  return std::string(memory + (std::size_t{16} << 20), 'S') + "\n";
}

void ExpectOutOfMemoryAtFirstPrompt(const ProcessResult& result, const std::string& trace)
{
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EOutOfMemory: Out of memory", trace), result.err), "") << result.err;
  EXPECT_EQ(result.out, "Saisie nouvelle voiture (STOP ou autre) ? ");
}
