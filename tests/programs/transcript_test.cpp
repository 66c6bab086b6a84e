// Transcript cases: each program run on the input of a case, its standard
// output compared byte for byte, its exit status and standard error checked.
//
// A case is files beside each other in cases/PROGRAM/: NAME.in (the input),
// NAME.out (the exact output), and optionally NAME.status (default 0) and
// NAME.err (the pattern of standard error; default: empty).
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/fakestreams.h"
#include "support/imageentry.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct TranscriptCase {
  std::string program;
  std::filesystem::path base; // the case's path without its extension
  std::string name;
};

std::vector<TranscriptCase> AllCases()
{
  std::vector<TranscriptCase> cases;
  for (const std::string& program : CasePrograms()) {
    for (const std::filesystem::path& base : CaseBases(program)) {
      std::string name = program + "_" + base.filename().string();
      const auto notAlphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; };
      std::replace_if(name.begin(), name.end(), notAlphanumeric, '_');
      cases.push_back({program, base, name});
    }
  }
  return cases;
}

std::string WithExtension(const std::filesystem::path& base, const char* extension)
{
  return base.string() + extension;
}

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, MatchesItsFiles)
{
  const TranscriptCase& c = GetParam();
  const std::string input = ReadBytes(WithExtension(c.base, ".in"));
  const std::string expectedOut = ReadBytes(WithExtension(c.base, ".out"));
  int expectedStatus = 0;
  if (std::filesystem::exists(WithExtension(c.base, ".status"))) {
    expectedStatus = std::stoi(ReadBytes(WithExtension(c.base, ".status")));
  }
  const ProcessResult result = RunProcess(ProgramCommand(c.program), input);

  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, expectedStatus);
  EXPECT_EQ(Escaped(result.out), Escaped(expectedOut));
  if (std::filesystem::exists(WithExtension(c.base, ".err"))) {
    EXPECT_EQ(MatchReport(ReadBytes(WithExtension(c.base, ".err")), result.err), "") << Escaped(result.err);
    if (ProgramsPlatform() == Platform::Linux) {
      // Here every frame is known down to the start-up code: the report's
      // last line is the return into the program's entry routine.
      EXPECT_EQ(CheckOutermostCaller(ProgramPath(c.program), result.err), "") << Escaped(result.err);
    }
  } else {
    EXPECT_EQ(Escaped(result.err), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, ::testing::ValuesIn(AllCases()),
                         CaseName{});

} // namespace
