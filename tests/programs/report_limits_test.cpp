// The report where the process is narrowly confined: no /proc, no
// descriptor to spare, a small stack limit. Each run is carsheet's malformed
// age, run directly on Linux; its report must name the routines and lines of
// the case or, where nothing can be read, give the addresses of a normal
// report bare, in their order. The sanitizer builds cannot run these: their
// runtime reads /proc, opens files and takes far more stack.
#include "support/descriptor.h"
#include "support/malformedage.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/personality.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The report with its routine names, files and lines taken out: the
// addresses alone, in their order.
std::string Bare(const std::string& report)
{
  std::string bare;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = report.substr(start, end - start);
    if (line.starts_with("  $")) {
      line.resize(std::min<std::size_t>(line.size(), 19));
    }
    bare += line + "\r\n";
  }
  return bare;
}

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
  EXPECT_EQ(bare.err, Bare(named.err));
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
