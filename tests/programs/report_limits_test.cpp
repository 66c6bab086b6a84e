// The report where the process is narrowly confined: no /proc or another
// one, no descriptor to spare, a small stack limit, a file it cannot read.
// Each run is carsheet's malformed age, run directly on Linux; its report
// must name the routines and lines of the case or, where nothing can be
// read, give the addresses of a normal report bare, in their order. The sanitizer builds cannot run these: their
// runtime reads /proc, opens files and takes far more stack.
#include "support/barereport.h"
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/descriptor.h"
#include "support/malformedage.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

// What a mount namespace puts over /proc before carsheet starts, in a shell
// where $0 is carsheet's path and $1 carfleet's.
struct ProcCase {
  const char* name;
  const char* mount;
};

class ReportWithoutTheKernelsProc : public ::testing::TestWithParam<ProcCase> {};

// The program finds its file by the path it was started by, and takes
// nothing from a /proc that is not the kernel's: its report names its own
// routines, never carfleet's.
TEST_P(ReportWithoutTheKernelsProc, NamesTheRoutinesOfTheRunningCode)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  if (!CanHideProc()) {
    GTEST_SKIP() << "no mount namespace can be made here (unshare refused)";
  }
  const std::string inner = std::string{GetParam().mount} + " && exec \"$0\"";
  const std::vector<std::string> command{
      "/bin/sh", "-c", "exec unshare --map-root-user --mount /bin/sh -c '" + inner + "' \"$0\" \"$1\"",
      ProgramPath("carsheet"), ProgramPath("carfleet")};
  ExpectMalformedAgeReport(RunProcess(command, MalformedAgeInput()));
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, ReportWithoutTheKernelsProc,
    ::testing::Values(ProcCase{"NoProc", "mount -t tmpfs none /proc"},
                      // A /proc whose link to the executable leads to another build.
                      ProcCase{"SelfExeOfAnotherBuild",
                               "mount -t tmpfs none /proc && mkdir /proc/self && ln -s \"$1\" /proc/self/exe"}),
    CaseName{});

// How the table of descriptors is left to carsheet: a limit of `limit`
// descriptors, and the free ones below it taken too when `full`.
struct DescriptorCase {
  const char* name;
  rlim_t limit;
  bool full;
};

class ReportWithNoDescriptorToSpare : public ::testing::TestWithParam<DescriptorCase> {};

// No descriptor to spare at start-up: the report gives up standard input,
// which nothing reads any more, for the program's file, and names the
// routines.
TEST_P(ReportWithNoDescriptorToSpare, NamesTheRoutines)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  ProcessOptions options;
  options.prepareChild = [table = GetParam()] {
    const rlimit limit{table.limit, table.limit};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (table.full) {
      ::close_range(STDERR_FILENO + 1, ~0U, 0);
      while (::dup(STDIN_FILENO) >= 0) {
      }
    }
  };
  ExpectMalformedAgeReport(RunProcess(ProgramCommand("carsheet"), MalformedAgeInput(), options));
}

INSTANTIATE_TEST_SUITE_P(Tables, ReportWithNoDescriptorToSpare,
                         ::testing::Values(DescriptorCase{"LimitOfThree", 3, false},
                                           DescriptorCase{"TableLeftFull", 16, true}),
                         CaseName{});

// A program that its user may run but not read (mode 0711, another user's):
// nothing can read its file, and the report gives the addresses of a normal
// report, bare, in the same order. Run as another user than the file's
// owner, or by its owner where that is not root (whom no mode stops).
TEST(ReportLimits, GivesTheAddressesBareForAProgramThatCannotBeRead)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  const fs::path directory = TemporaryPath("report-limits-execute-only");
  fs::create_directories(directory);
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path program = directory / "carsheet";
  fs::copy_file(ProgramPath("carsheet"), program);
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  if (::geteuid() != 0) {
    fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  }
  const std::string input = MalformedAgeInput();
  ProcessOptions plain;
  plain.prepareChild = FixedAddresses;
  const ProcessResult named = RunProcess(ProgramCommand("carsheet"), input, plain);
  ExpectMalformedAgeReport(named);
  // A child that cannot reach the copy as the other user ends with this
  // status, which carsheet never gives.
  constexpr int Unreachable = 77;
  ProcessOptions unreadable;
  unreadable.prepareChild = [path = program.string()] {
    FixedAddresses();
    if (::geteuid() == 0) {
      constexpr gid_t NoGroup = 65534;
      constexpr uid_t NoUser = 65534;
      static_cast<void>(::setgroups(0, nullptr) == 0 && ::setgid(NoGroup) == 0 && ::setuid(NoUser) == 0);
    }
    if (::access(path.c_str(), X_OK) != 0) {
      ::_exit(Unreachable);
    }
  };
  const ProcessResult bare = RunProcess({program.string()}, input, unreadable);
  fs::remove_all(directory);
  if (bare.status == Unreachable) {
    GTEST_SKIP() << "the temporary directory is out of the other user's reach";
  }
  ASSERT_FALSE(bare.timedOut);
  EXPECT_EQ(bare.status, 217);
  EXPECT_EQ(bare.err, BareReport(named.err));
}

// Standard error closed when the program starts: the file the report reads
// is kept open above the standard descriptors all the same, so that none of
// them names it (a write of the report there would go to the program's own
// file, and fail only because it is opened for reading). Seen from /proc
// while the program waits at its first prompt.
TEST(ReportLimits, KeepsItsFileAboveTheStandardDescriptorsWhenStandardErrorIsClosed)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  StreamEnds input = OpenPipe(Direction::ToProgram);
  StreamEnds output = OpenPipe(Direction::FromProgram);
  ProcessResult result;
  ChildProcess child{ProgramCommand("carsheet"), {input.program.Get(), output.program.Get(), -1}, [] { ::close(2); }};
  input.program.Close();
  output.program.Close();
  constexpr auto Limit = std::chrono::seconds{20};
  while (!result.out.ends_with("Marque = ") && ReadOnce(output.test.Get(), result.out, 4096, Limit)) {
  }
  ASSERT_TRUE(result.out.ends_with("Marque = ")) << result.out;
  const std::filesystem::path program = std::filesystem::canonical(ProgramPath("carsheet"));
  std::vector<int> namingTheProgram;
  bool standardErrorOpen = false;
  const std::filesystem::path descriptors = "/proc/" + std::to_string(child.Pid()) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator{descriptors}) {
    const int fd = std::stoi(entry.path().filename().string());
    standardErrorOpen = standardErrorOpen || fd == 2;
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable) == program) {
      namingTheProgram.push_back(fd);
    }
  }
  EXPECT_FALSE(standardErrorOpen) << "standard error was closed at the start";
  ASSERT_EQ(namingTheProgram.size(), 1U) << "the program's file is kept open once";
  EXPECT_GT(namingTheProgram.front(), 2);
  const std::string answers = MalformedAgeInput();
  EXPECT_EQ(::write(input.test.Get(), answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  input.test.Close();
  while (ReadOnce(output.test.Get(), result.out, 4096, Limit)) {
  }
  child.WaitForEnd(result);
  EXPECT_EQ(result.status, 217);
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
