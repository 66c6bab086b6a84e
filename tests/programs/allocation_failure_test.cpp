// The allocation-failure sweep: for each program on a typical input, the
// N-th allocation fails, for every N from 1 to the number of allocations of
// the clean run. Each run must end with the out-of-memory report and 217, or
// normally once N is past the allocations that matter; never otherwise.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

struct SweepCase {
  const char* name;
  const char* program;
  const char* input;
  const char* locale; // LC_ALL for the run, or null to leave it as it is
};

const std::string OutOfMemoryReport = ReportPattern("EOutOfMemory: Out of memory");

ProcessResult RunWithFailingAllocation(const SweepCase& sweep, unsigned long failAt, const std::string& countFile)
{
  ProcessOptions options;
  options.prepareChild = [failAt, countFile, inLocale = InLocale(sweep.locale)] {
    inLocale();
    ::setenv("LD_PRELOAD", FAILING_MALLOC, 1);
    ::setenv("FAILING_MALLOC_AT", std::to_string(failAt).c_str(), 1);
    ::setenv("FAILING_MALLOC_COUNT", countFile.c_str(), 1);
  };
  // The program built on the shared C library, the only kind a preloaded
  // allocator reaches.
  return RunProcess(ProgramCommand(std::string{sweep.program} + "_shared"), sweep.input, options);
}

class AllocationFailure : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AllocationFailure, EveryPointEndsWithTheReportOrNormally)
{
  const SweepCase& sweep = GetParam();
  const std::string countFile = TemporaryPath("allocations");
  const ProcessResult clean = RunWithFailingAllocation(sweep, 0, countFile);
  ASSERT_EQ(clean.status, 0);
  unsigned long allocations = 0;
  std::ifstream{countFile} >> allocations;
  ASSERT_GT(allocations, 0U);

  int reports = 0;
  for (unsigned long n = 1; n <= allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
    const ProcessResult run = RunWithFailingAllocation(sweep, n, countFile);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.signal, 0);
    if (run.status == 217) {
      ++reports;
      EXPECT_EQ(MatchReport(OutOfMemoryReport, run.err), "") << run.err;
    } else {
      ASSERT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, clean.out);
    }
  }
  std::filesystem::remove(countFile);
  EXPECT_GT(reports, 0) << "some allocation of the run must have been reported";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, AllocationFailure,
    ::testing::Values(SweepCase{"carsheet", "carsheet", "A brand longer than sixteen bytes\n10\n7\n\n", nullptr},
                      // The locale's name is read before anything else at start-up.
                      SweepCase{"carsheet_long_locale_name", "carsheet", "Alpha\n10\n7\n\n",
                                "fr_FR.abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
                      SweepCase{"carkinds", "carkinds", "1\nA brand longer than sixteen bytes\n4\n9\n2000\n\n", nullptr},
                      SweepCase{"carswitch", "carswitch", "1\nBeta\n4\n9\n2000\n\n", nullptr},
                      SweepCase{"carfleet", "carfleet",
                                "a long answer to the question, beyond the inline storage\n0\nAlpha\n10\n7\n"
                                "oui\n1\nA brand longer than sixteen bytes\n4\n9\n2000\noui\n0\nC\n1\n1\n"
                                "oui\n1\nD\n1\n1\n1\noui\n0\nE\n1\n1\nSTOP\n\n",
                                nullptr}),
    CaseName{});

} // namespace
