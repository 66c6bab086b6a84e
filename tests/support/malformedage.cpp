// carsheet's malformed age and the check of its report; see malformedage.h.
#include "support/malformedage.h"

#include "support/casefiles.h"
#include "support/reportpattern.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string CaseFile(const char* extension)
{
  return ReadBytes(std::filesystem::path{SourceRoot()} / "tests/cases/carsheet" / (std::string{"malformed_age"} + extension));
}

} // namespace

std::string MalformedAgeInput()
{
  return CaseFile(".in");
}

void ExpectMalformedAgeReport(const ProcessResult& result)
{
  // Ends the checks here after a timeout, when the status and report would say nothing useful.
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 217);
  // An empty string from MatchReport means a match; on failure the whole report is printed too.
  EXPECT_EQ(MatchReport(CaseFile(".err"), result.err), "") << result.err;
}
