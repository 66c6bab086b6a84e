// Transcript cases: each program run on the input of a case, its standard
// output compared byte for byte, its exit status and standard error checked.
//
// A case is files beside each other in cases/PROGRAM/: NAME.in (the input),
// NAME.out (the exact output), and optionally NAME.status (default 0) and
// NAME.err (the pattern of standard error; default: empty).
#include "support/casename.h"
#include "support/fakestreams.h"
#include "support/processrun.h"
#include "support/reportpattern.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

struct TranscriptCase {
  std::string program;
  std::filesystem::path base; // the case's path without its extension
  std::string name;
};

std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream file{path, std::ios::binary};
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<TranscriptCase> AllCases()
{
  std::vector<TranscriptCase> cases;
  const std::filesystem::path root{std::string{SOURCE_ROOT} + "/tests/cases"};
  for (const auto& programDir : std::filesystem::directory_iterator{root}) {
    for (const auto& file : std::filesystem::directory_iterator{programDir.path()}) {
      if (file.path().extension() == ".in") {
        const std::string program = programDir.path().filename().string();
        std::filesystem::path base = file.path();
        base.replace_extension();
        std::string name = program + "_" + base.filename().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
        cases.push_back({program, base, name});
      }
    }
  }
  std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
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
  const std::string input = ReadFile(WithExtension(c.base, ".in"));
  const std::string expectedOut = ReadFile(WithExtension(c.base, ".out"));
  int expectedStatus = 0;
  if (std::filesystem::exists(WithExtension(c.base, ".status"))) {
    expectedStatus = std::stoi(ReadFile(WithExtension(c.base, ".status")));
  }
  const ProcessResult result = RunProcess(ProgramCommand(c.program), input);

  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, expectedStatus);
  EXPECT_EQ(Escaped(result.out), Escaped(expectedOut));
  if (std::filesystem::exists(WithExtension(c.base, ".err"))) {
    EXPECT_EQ(MatchReport(ReadFile(WithExtension(c.base, ".err")), result.err), "") << Escaped(result.err);
  } else {
    EXPECT_EQ(Escaped(result.err), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, ::testing::ValuesIn(AllCases()),
                         CaseName{});

} // namespace
