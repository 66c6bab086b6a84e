// The Windows report where the back-trace library has most to get right: a
// program whose code the loader moved away from its link-time base, a
// program started from a path that the ANSI code page cannot spell, and a
// program whose heap is full (the library allocates from it). Each must name
// the same routines, files and lines as anywhere else.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/malformedage.h"
#include "support/memoryexhaustion.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// relocated/carsheet runs carsheet's body from a DLL linked at the base its
// executable occupies, so the loader puts the DLL elsewhere.
TEST(WindowsReport, NamesRoutinesInCodeTheLoaderMoved)
{
  const ProcessResult result = RunProcess(ProgramCommand("relocated/carsheet"), MalformedAgeInput());
  ExpectMalformedAgeReport(result);
  EXPECT_FALSE(result.err.starts_with("An unhandled exception occurred at $0000000140"))
      << "the body was not moved: this case shows nothing";
}

TEST(WindowsReport, NamesRoutinesOfAProgramOnANonAnsiPath)
{
  const std::filesystem::path directory = TemporaryPath("voitures-\u0108\u65e5\u672c");
  std::filesystem::create_directories(directory);
  const std::filesystem::path copy = directory / "carsheet.exe";
  std::filesystem::copy_file(ProgramPath("carsheet"), copy, std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> command = ProgramCommand("carsheet");
  command.back() = copy.string();
  ProcessOptions options;
  // Wine reads the Unix path in the locale's encoding.
  options.prepareChild = InLocale("C.UTF-8");
  const ProcessResult result = RunProcess(command, MalformedAgeInput(), options);
  std::filesystem::remove_all(directory);
  ExpectMalformedAgeReport(result);
}

// heaplimit/carfleet refuses memory past VEHICULES_HEAP_LIMIT, and once it
// has refused, anything not freed since: only the report's reserve, given
// back, leaves the back-trace library room to read the debug information.
TEST(WindowsReport, NamesTheMainRoutineWhenTheHeapIsFull)
{
  constexpr std::size_t Limit = std::size_t{40} << 20; // the 32 MiB reserve and a few MiB
  ProcessOptions options;
  options.prepareChild = [] { ::setenv("VEHICULES_HEAP_LIMIT", std::to_string(Limit).c_str(), 1); };
  const ProcessResult result =
      RunProcess(ProgramCommand("heaplimit/carfleet"), std::string(std::size_t{16} << 20, 'x') + "\n", options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EOutOfMemory: Out of memory"), result.err), "") << result.err;
  EXPECT_NE(result.err.find("  main,  line "), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "Saisie nouvelle voiture (STOP ou autre) ? ");
}

struct HeapCase {
  const char* name;
  std::size_t limit;
};

class HeapLimitReport : public ::testing::TestWithParam<std::tuple<HeapCase, Outgrowth>> {};

// Whatever fills the heap, the reserve given back leaves the library room:
// the report names main at the line that asked for memory (or the routine
// it called there, then main).
TEST_P(HeapLimitReport, NamesTheRoutinesWhereMemoryRanOut)
{
  const auto& [heap, growth] = GetParam();
  ProcessOptions options;
  options.limit = std::chrono::seconds{100};
  options.prepareChild = [limit = heap.limit] {
    ::setenv("VEHICULES_HEAP_LIMIT", std::to_string(limit).c_str(), 1);
  };
  // The heap holds the report's reserve of 32 MiB too: a vehicle for each
  // 64 bytes of the limit fills the rest several times over, however small
  // a vehicle is (with its brand in place, about 70 bytes of the heap).
  const std::string input = growth.fleet ? FleetOf(heap.limit / 64) : AnswerLongerThan(heap.limit);
  const ProcessResult result = RunProcess(ProgramCommand("heaplimit/carfleet"), input, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EOutOfMemory: Out of memory"), result.err), "") << result.err;
  EXPECT_NE(result.err.find("  main,  line "), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Limits, HeapLimitReport,
                         ::testing::Combine(::testing::Values(HeapCase{"40MiB", std::size_t{40} << 20},
                                                              HeapCase{"48MiB", std::size_t{48} << 20}),
                                            ::testing::Values(OneHugeAnswer, FleetOutgrowsMemory)),
                         CaseName{});

} // namespace
