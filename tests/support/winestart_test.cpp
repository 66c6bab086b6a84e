// The rule for Wine's failed start-ups (WineFailedToStart), tried on a
// stand-in for Wine's loader: a script named wine that counts its starts and
// answers as the case asks, run through RunProcess and on a terminal.
#include "support/processrun.h"
#include "support/ptysession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A directory of the test's own, with a stand-in for Wine in it.
class WineStandIn : public testing::Test {
protected:
  WineStandIn()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "winestartXXXXXX").string();
    directory_ = ::mkdtemp(pattern.data());
  }
  ~WineStandIn() override { std::filesystem::remove_all(directory_); }
  WineStandIn(const WineStandIn&) = delete;
  WineStandIn& operator=(const WineStandIn&) = delete;

  // Writes the stand-in, named `name`, whose start number N (from 1) runs
  // `answers`, a shell case body: a pattern per start, "*)" for the rest.
  std::string StandIn(const std::string& name, const std::string& answers) const
  {
    const std::filesystem::path path = directory_ / name;
    std::ofstream script{path};
    script << "#!/bin/sh\n"
           << "count=" << (directory_ / "starts").string() << "\n"
           << "echo start >>\"$count\"\n"
           << "case $(wc -l <\"$count\") in\n"
           << answers << "\nesac\n";
    script.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  int Starts() const
  {
    std::ifstream count{directory_ / "starts"};
    int lines = 0;
    for (std::string line; std::getline(count, line);) {
      ++lines;
    }
    return lines;
  }

private:
  std::filesystem::path directory_;
};

constexpr const char* FirstStartFails = "1) exit 1 ;;\n*) echo ran ;;";

TEST_F(WineStandIn, AFailedStartIsRunOnceMore)
{
  const ProcessResult run = RunProcess({StandIn("wine64", FirstStartFails), "program.exe"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ran\n");
  EXPECT_EQ(Starts(), 2);
}

TEST_F(WineStandIn, ASecondFailedStartStands)
{
  const ProcessResult run = RunProcess({StandIn("wine", "*) exit 1 ;;"), "program.exe"}, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Starts(), 2);
}

// What wrote a byte, or ended otherwise, was no failed start of Wine's.
TEST_F(WineStandIn, AnyOtherEndStands)
{
  const std::vector<std::string> answers{"*) echo failed; exit 1 ;;", "*) echo report >&2; exit 1 ;;",
                                         "*) exit 217 ;;"};
  for (const std::string& answer : answers) {
    const ProcessResult run = RunProcess({StandIn("wine", answer), "program.exe"}, "");
    EXPECT_NE(run.status, 0) << answer;
  }
  EXPECT_EQ(Starts(), 3);
}

// Only a run under Wine: a program of this machine that ends so ends so.
TEST_F(WineStandIn, AProgramNotUnderWineRunsOnce)
{
  const ProcessResult run = RunProcess({StandIn("program", FirstStartFails)}, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Starts(), 1);
}

// On a terminal the session starts the program again on a new one.
TEST_F(WineStandIn, AFailedStartOnATerminalIsStartedOnceMore)
{
  PtySession session{{StandIn("wine64", FirstStartFails), "program.exe"}};
  if (!session.Available()) {
    GTEST_SKIP() << "no pseudo-terminal here";
  }
  EXPECT_TRUE(session.WaitForScreenEnding("ran\n")) << session.Screen();
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(Starts(), 2);
}

} // namespace
