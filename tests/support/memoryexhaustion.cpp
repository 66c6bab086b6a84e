// The answer longer than memory and what its run must show; see
// memoryexhaustion.h.
#include "support/memoryexhaustion.h"

#include "support/reportpattern.h"

#include <gtest/gtest.h>
#include <string_view>

std::string AnswerLongerThan(std::size_t memory)
{
  // The shift gives 16777216 bytes, so a limit of 64 MiB makes an answer of 80 MiB and a line
  // feed.
  return std::string(memory + (std::size_t{16} << 20), 'S') + "\n";
}

std::string FleetOf(std::size_t vehicles)
{
  constexpr std::string_view Car = "o\n0\nA brand of thirty-two bytes ...\n1\n2\n";
  std::string input;
  input.reserve(vehicles * Car.size());
  for (std::size_t i = 0; i < vehicles; ++i) {
    input += Car;
  }
  return input;
}

void ExpectOutOfMemoryAtFirstPrompt(const ProcessResult& result, const std::string& trace)
{
  ASSERT_FALSE(result.timedOut);
  // The program must exit by itself: being killed by a signal does not count as surviving.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EOutOfMemory: Out of memory", trace), result.err), "") << result.err;
  // Compared whole, so any output after the prompt fails.
  EXPECT_EQ(result.out, "Saisie nouvelle voiture (STOP ou autre) ? ");
}
