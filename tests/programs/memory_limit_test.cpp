// Memory exhaustion in the real programs, confined to a small address space
// or a small data limit: every run ends with the out-of-memory report and
// status 217, and the report names the routines where memory ran out.
#include "support/casename.h"
#include "support/memoryexhaustion.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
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

// A fleet of a million and a half vehicles, more than any limit here holds.
const std::string& FleetInput()
{
  static const std::string input = FleetOf(1'500'000);
  return input;
}

TEST(MemoryLimit, AnswerLongerThanMemoryInCarfleet)
{
  ExpectOutOfMemoryAtFirstPrompt(RunLimited("carfleet", AnswerLongerThan(Limit)));
}

TEST(MemoryLimit, FleetLargerThanMemory)
{
  const ProcessResult result = RunLimited("carfleet", FleetInput());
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

// The back-trace of a report on memory exhaustion in carfleet: the allocator's
// own frames bare, then the routine that asked for memory and its callers.
// Which allocation fails first depends on the limit, so each place is an
// accepted pattern; any other name is wrong.
std::vector<std::string> CarfleetOutOfMemoryTraces()
{
  const std::string main = "  ${addr}  main,  line {line:programs/carfleet/carfleet.cpp:";
  const std::string ofCarfleet = "} of carfleet.cpp\n{more}";
  return {
      "{more}\n" + main + "ReadLongLine(Arret)" + ofCarfleet,
      "{more}\n" + main + "V = std::make_unique<TUtilitaire>()" + ofCarfleet,
      "{more}\n" + main + "V = std::make_unique<TVoiture>()" + ofCarfleet,
      "{more}\n  ${addr}  SAISIE,  line {line:vehicles/uvoiture.cpp:ReadShortLine(Marque)} of uvoiture.cpp\n" + main +
          "V->Saisie()" + ofCarfleet,
      "{more}\n  ${addr}  AJOUT,  line {line:collection/ucollecvoiture.cpp:Liste.push_back} of ucollecvoiture.cpp\n" +
          main + "Garage->Ajout(std::move(V))" + ofCarfleet,
  };
}

struct LimitCase {
  const char* name;
  MemoryLimit limit;
};

struct SizeCase {
  const char* name;
  std::size_t bytes;
};

class ReportNamesUnderLimit : public ::testing::TestWithParam<std::tuple<LimitCase, SizeCase, Outgrowth>> {};

// The report's reserve of memory counts under each limit, so that giving it
// back leaves the back-trace library room to read the debug information.
TEST_P(ReportNamesUnderLimit, NamesTheRoutinesWhereMemoryRanOut)
{
  const auto& [limit, size, growth] = GetParam();
  if (limit.limit == MemoryLimit::Data && LauncherKeepsMemory()) {
    GTEST_SKIP() << "the launcher keeps the program's memory: only its address space can be confined";
  }
  if (size.bytes < (std::size_t{64} << 20) && LauncherKeepsMemory()) {
    GTEST_SKIP() << "the launcher's range must hold the program's image and its 8 MiB stack too";
  }
  ProcessOptions options;
  options.limit = std::chrono::seconds{60};
  const std::vector<std::string> command = ProgramCommandWithin("carfleet", size.bytes, options, limit.limit);
  const ProcessResult result = RunProcess(command, growth.fleet ? FleetInput() : AnswerLongerThan(size.bytes), options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  const std::vector<std::string> traces = CarfleetOutOfMemoryTraces();
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [&result](const std::string& trace) {
    return MatchReport(ReportPattern("EOutOfMemory: Out of memory", trace), result.err).empty();
  })) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Limits, ReportNamesUnderLimit,
                         ::testing::Combine(::testing::Values(LimitCase{"AddressSpace", MemoryLimit::AddressSpace},
                                                              LimitCase{"Data", MemoryLimit::Data}),
                                            // Sizes at which a fleet leaves the allocator no room at all.
                                            ::testing::Values(SizeCase{"40MiB", std::size_t{40} << 20},
                                                              SizeCase{"72MiB", std::size_t{72} << 20},
                                                              SizeCase{"104MiB", std::size_t{104} << 20}),
                                            ::testing::Values(OneHugeAnswer, FleetOutgrowsMemory)),
                         CaseName{});

// Small limits, every 2 MiB, and the smallest, where the whole reserve
// cannot be had beside the program: the part of it that can still leaves
// the report its room.
INSTANTIATE_TEST_SUITE_P(SmallLimits, ReportNamesUnderLimit,
                         ::testing::Combine(::testing::Values(LimitCase{"AddressSpace", MemoryLimit::AddressSpace},
                                                              LimitCase{"Data", MemoryLimit::Data}),
                                            ::testing::Values(SizeCase{"4MiB", std::size_t{4} << 20},
                                                              SizeCase{"5MiB", std::size_t{5} << 20},
                                                              SizeCase{"20MiB", std::size_t{20} << 20},
                                                              SizeCase{"22MiB", std::size_t{22} << 20},
                                                              SizeCase{"24MiB", std::size_t{24} << 20},
                                                              SizeCase{"26MiB", std::size_t{26} << 20},
                                                              SizeCase{"28MiB", std::size_t{28} << 20},
                                                              SizeCase{"30MiB", std::size_t{30} << 20},
                                                              SizeCase{"32MiB", std::size_t{32} << 20},
                                                              SizeCase{"34MiB", std::size_t{34} << 20},
                                                              SizeCase{"36MiB", std::size_t{36} << 20}),
                                            ::testing::Values(OneHugeAnswer, FleetOutgrowsMemory)),
                         CaseName{});

} // namespace
