// The report's lines: the back-trace line variants and the names a report
// gives routines.
#include "failure/report.h"
#include "failure/symbols.h"
#include "support/casefiles.h"
#include "support/casename.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace console;

namespace {

// Renders one frame into a fresh text, so nothing from an earlier case can precede it. The
// expected strings below carry no CR LF: the line end is not part of what AppendBacktraceLine
// adds.
std::string Line(const FrameDescription& frame)
{
  ReportText text;
  AppendBacktraceLine(text, frame);
  return std::string{text.View()};
}

TEST(BacktraceLine, Variants)
{
  // Six hex digits, so the expected lines also show the padding with zeros to sixteen.
  constexpr CodeAddress address = 0x401A2B;
  EXPECT_EQ(Line({address, {}, {}, {}}), "  $0000000000401A2B");
  EXPECT_EQ(Line({address, "SAISIE", "uvoiture.cpp", 18U}), "  $0000000000401A2B  SAISIE,  line 18 of uvoiture.cpp");
  EXPECT_EQ(Line({address, "main", {}, {}}), "  $0000000000401A2B  main");
  // Without a routine, one space and no comma stand before the line number.
  EXPECT_EQ(Line({address, {}, "carfleet.cpp", 40U}), "  $0000000000401A2B line 40 of carfleet.cpp");
  // A line number of 0 is dropped like an absent one, but the comma and the two spaces after the
  // routine stay.
  EXPECT_EQ(Line({address, "TAXE", "uvoiture.cpp", 0U}), "  $0000000000401A2B  TAXE,  of uvoiture.cpp");
  EXPECT_EQ(Line({address, {}, "uvoiture.cpp", {}}), "  $0000000000401A2B of uvoiture.cpp");
  EXPECT_EQ(Line({0xFFFFFFFFFFFFFFFF, {}, {}, {}}), "  $FFFFFFFFFFFFFFFF");
}

TEST(BacktraceLine, RoutineNames)
{
  // One buffer serves every call, so each result is compared before the next call reuses it.
  std::array<char, 64> buffer;
  // Of a nested name only the last component is kept, in upper case: edition_statique, TVoiture,
  // Saisie gives SAISIE.
  EXPECT_EQ(ReportedRoutineName("_ZN16edition_statique8TVoiture6SaisieEv", buffer), "SAISIE");
  EXPECT_EQ(ReportedRoutineName("_ZN17edition_virtuelle11TUtilitaire9AffichageEv", buffer), "AFFICHAGE");
  EXPECT_EQ(ReportedRoutineName("_ZN15TCollecVoitures10SommeTaxesEv", buffer), "SOMMETAXES");
  // The parameter types encoded after the nested name leave no trace in the result.
  EXPECT_EQ(ReportedRoutineName("_ZN15TCollecVoitures5AjoutESt10unique_ptrI8TVoitureSt14default_deleteIS1_EE", buffer),
            "AJOUT");
  // Constructors and destructors have no name of their own in the mangling, only a code: C2 is
  // reported as CREATE, D2 and D0 (the deleting destructor) both as DESTROY.
  EXPECT_EQ(ReportedRoutineName("_ZN15TCollecVoituresC2Ev", buffer), "CREATE");
  EXPECT_EQ(ReportedRoutineName("_ZN15TCollecVoituresD2Ev", buffer), "DESTROY");
  EXPECT_EQ(ReportedRoutineName("_ZN17edition_virtuelle8TVoitureD0Ev", buffer), "DESTROY");
  // A name that is not mangled keeps its case.
  EXPECT_EQ(ReportedRoutineName("main", buffer), "main");
}

// What the debug information gives as a routine's name is one only when it
// reads as one; bytes of a damaged string section do not.
struct NameCase {
  const char* name;
  std::string linkageName;
  bool isName;
};

class RoutineNameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P(RoutineNameCheck, TellsNamesFromOtherBytes)
{
  EXPECT_EQ(IsRoutineName(GetParam().linkageName), GetParam().isName);
}

// The length limit is inclusive: MaxLinkageNameLength bytes pass, one more fails. In the name cut
// short, the prefix 99 promises 99 bytes where only 9 follow.
INSTANTIATE_TEST_SUITE_P(
    Names, RoutineNameCheck,
    ::testing::Values(NameCase{"Plain", "main", true}, NameCase{"Method", "_ZN16edition_statique8TVoiture6SaisieEv", true},
                      NameCase{"Constructor", "_ZN15TCollecVoituresC2Ev", true},
                      NameCase{"LongestAllowed", std::string(MaxLinkageNameLength, 'a'), true},
                      NameCase{"TooLong", std::string(MaxLinkageNameLength + 1, 'a'), false},
                      NameCase{"Empty", "", false}, NameCase{"LeadingDigit", "9main", false},
                      NameCase{"Binary", std::string{"ma\x01\xFFin", 6}, false},
                      NameCase{"Space", "ma in", false}, NameCase{"Dot", "main.cold", false},
                      NameCase{"NestedNameCutShort", "_ZN99TVoitureE", false},
                      NameCase{"NestedNameWithoutComponent", "_ZNE", false}),
    CaseName{});

TEST(BacktraceLine, OnlyTheSystemsOwnSourcesAreNamed)
{
  const std::string root = SourceRoot();
  EXPECT_TRUE(IsOwnSourceFile(root + "/vehicles/uvoiture.cpp"));
  EXPECT_TRUE(IsOwnSourceFile(root + "/vehicles/uvoitureutilitaire.h"));
  EXPECT_TRUE(IsOwnSourceFile(root + "/collection/ucollecvoiture.cpp"));
  for (const char* program : {"carsheet", "carkinds", "carswitch", "carfleet"}) {
    EXPECT_TRUE(IsOwnSourceFile(root + "/programs/" + program + "/" + program + ".cpp")) << program;
  }
  EXPECT_FALSE(IsOwnSourceFile(root + "/console/readline.cpp"));
  // The same file name as a program's source, in another folder: the name alone does not decide.
  EXPECT_FALSE(IsOwnSourceFile(root + "/tests/programs/relocated/carsheet.cpp"));
  // Under tests/, a folder named as one of the system's is the tests' own.
  EXPECT_FALSE(IsOwnSourceFile(root + "/tests/vehicles/voiture_test.cpp"));
  EXPECT_FALSE(IsOwnSourceFile(root + "/tests/collection/collecvoiture_test.cpp"));
  EXPECT_FALSE(IsOwnSourceFile(root + "/tests/programs/carfleet/carfleet.cpp"));
  // The folder itself, with no file below it, is not a source.
  EXPECT_FALSE(IsOwnSourceFile(root + "/vehicles"));
  EXPECT_FALSE(IsOwnSourceFile("/usr/include/c++/12/bits/unique_ptr.h"));
  // The right folder and file under another root.
  EXPECT_FALSE(IsOwnSourceFile("/elsewhere/vehicles/uvoiture.cpp"));
}

// The whole report of a failure whose frames the test knows (addresses in
// no image, so described by their address alone): one line for the failure
// address and one for each caller, the outermost included, then the empty
// line.
TEST(Report, HasALineForEveryFrame)
{
  const EOutOfMemory error;
  // From no caller at all up to the full callers array.
  for (const std::size_t callers : {std::size_t{0}, std::size_t{1}, std::size_t{3}, RaisedFailure::MaxCallers}) {
    SCOPED_TRACE(testing::Message() << callers << " callers");
    RaisedFailure failure;
    failure.error = &error;
    failure.failureAddress = 0x10;
    std::string expected = "An unhandled exception occurred at $0000000000000010:\r\n"
                           "EOutOfMemory: Out of memory\r\n"
                           "  $0000000000000010\r\n";
    for (std::size_t i = 0; i < callers; ++i) {
      // Each caller gets its own address, so a frame lost, repeated or out of order changes the
      // text.
      failure.callers[i] = 0x20 + i;
      // Two spaces, the dollar sign, sixteen digits and CR LF make 21 characters, 22 with the
      // terminating zero.
      char line[32];
      std::snprintf(line, sizeof line, "  $%016zX\r\n", 0x20 + i);
      expected += line;
    }
    failure.callerCount = callers;
    expected += "\r\n";
    ReportText text;
    BuildReport(text, failure);
    EXPECT_EQ(std::string{text.View()}, expected);
  }
}

} // namespace
