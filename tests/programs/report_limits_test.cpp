// The report where the process is narrowly confined: no /proc, no
// descriptor to spare, a small stack limit. Each run is carsheet's malformed
// age, run directly on Linux; its report must name the routines and lines of
// the case or, where nothing can be read, give the addresses of a normal
// report bare, in their order. The sanitizer builds cannot run these: their
// runtime reads /proc, opens files and takes far more stack.
#include "support/malformedage.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <sys/personality.h>
#include <sys/resource.h>
#include <vector>

namespace {

// The same addresses from run to run: no random placement of the program.
void FixedAddresses()
{
  ::personality(ADDR_NO_RANDOMIZE);
}

bool CanHideProc()
{
  return RunProcess({"/bin/sh", "-c", "exec unshare --map-root-user --mount true"}, "").status == 0;
}

// The program's own environment, not the launcher's: these are cases of the
// Linux programs run directly.
bool RunsDirectly()
{
  return ProgramsPlatform() == Platform::Linux && !LauncherKeepsMemory();
}

// No /proc (a file system mounted over it): the program finds its file by the
// path it was started by.
TEST(ReportLimits, NamesTheRoutinesWithoutProc)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  if (!CanHideProc()) {
    GTEST_SKIP() << "no mount namespace can be made here (unshare refused)";
  }
  const std::vector<std::string> command{
      "/bin/sh", "-c",
      "exec unshare --map-root-user --mount /bin/sh -c 'mount -t tmpfs none /proc && exec \"$0\"' \"$0\"",
      ProgramPath("carsheet")};
  ExpectMalformedAgeReport(RunProcess(command, MalformedAgeInput()));
}

// No descriptor to spare from the start: nothing can be read, and the report
// gives the addresses of a normal report, bare, in the same order.
TEST(ReportLimits, GivesTheAddressesBareWithNoDescriptorToSpare)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  const std::string input = MalformedAgeInput();
  ProcessOptions plain;
  plain.prepareChild = FixedAddresses;
  const ProcessResult named = RunProcess(ProgramCommand("carsheet"), input, plain);
  ExpectMalformedAgeReport(named);
  ProcessOptions limited;
  limited.prepareChild = [] {
    FixedAddresses();
    const rlimit three{3, 3};
    ::setrlimit(RLIMIT_NOFILE, &three);
  };
  const ProcessResult bare = RunProcess(ProgramCommand("carsheet"), input, limited);
  ASSERT_FALSE(bare.timedOut);
  EXPECT_EQ(bare.status, 217);
  EXPECT_EQ(bare.err, BareReport(named.err));
}

// A stack limit of 16 KiB, about what a normal run needs: reading the debug
// information takes more than that, so the report runs on a stack of its
// own. The stack starts at a random place, so each run is another case.
TEST(ReportLimits, WritesTheWholeReportAtAStackLimitOfSixteenKiB)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  ProcessOptions options;
  options.prepareChild = [] {
    constexpr rlimit Small{std::size_t{16} << 10, std::size_t{16} << 10};
    ::setrlimit(RLIMIT_STACK, &Small);
  };
  const std::string input = MalformedAgeInput();
  for (int run = 0; run < 16; ++run) {
    const ProcessResult result = RunProcess(ProgramCommand("carsheet"), input, options);
    EXPECT_EQ(result.signal, 0) << "run " << run;
    ExpectMalformedAgeReport(result);
  }
}

} // namespace
