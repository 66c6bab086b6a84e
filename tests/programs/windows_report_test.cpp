// The Windows report where the back-trace library has most to get right: a
// program whose code the loader moved away from its link-time base, and a
// program started from a path that the ANSI code page cannot spell. Both
// must name the same routines, files and lines as anywhere else.
#include "support/casefiles.h"
#include "support/processrun.h"
#include "support/reportpattern.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path MalformedAge = std::filesystem::path{SourceRoot()} / "tests/cases/carsheet/malformed_age";

void ExpectMalformedAgeReport(const ProcessResult& result)
{
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReadBytes(MalformedAge.string() + ".err"), result.err), "") << result.err;
}

// relocated/carsheet runs carsheet's body from a DLL linked at the base its
// executable occupies, so the loader puts the DLL elsewhere.
TEST(WindowsReport, NamesRoutinesInCodeTheLoaderMoved)
{
  const ProcessResult result = RunProcess(ProgramCommand("relocated/carsheet"), ReadBytes(MalformedAge.string() + ".in"));
  ExpectMalformedAgeReport(result);
  EXPECT_FALSE(result.err.starts_with("An unhandled exception occurred at $0000000140"))
      << "the body was not moved: this case shows nothing";
}

TEST(WindowsReport, NamesRoutinesOfAProgramOnANonAnsiPath)
{
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("voitures-\u0108\u65e5\u672c-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::filesystem::path copy = directory / "carsheet.exe";
  std::filesystem::copy_file(ProgramPath("carsheet"), copy, std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> command = ProgramCommand("carsheet");
  command.back() = copy.string();
  const ProcessResult result = RunProcess(command, ReadBytes(MalformedAge.string() + ".in"));
  std::filesystem::remove_all(directory);
  ExpectMalformedAgeReport(result);
}

} // namespace
