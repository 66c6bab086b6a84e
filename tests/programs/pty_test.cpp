// The programs on a pseudo-terminal, answered one line at a time: every
// prompt must be on screen before the program waits, and the program must
// wait for the final Enter.
#include "support/casename.h"
#include "support/processrun.h"
#include "support/processwatch.h"
#include "support/programcommand.h"
#include "support/ptysession.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs a dialogue: each prompt must be the last thing on screen, and the
// program blocked, waiting for its answer, before the answer is typed.
void ConverseLineByLine(PtySession& session, const std::vector<Exchange>& dialogue)
{
  Converse(
      session, dialogue,
      [](PtySession& shown, const std::string& prompt) { return shown.WaitForScreenEnding(prompt); },
      [](PtySession& waiting) { return WaitUntilBlocked(waiting.Pid()); });
}

struct TerminalCase {
  const char* name;
  std::function<void()> prepareTerminal; // in the child, on the terminal
};

class TypedLineByLine : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TypedLineByLine, Carsheet)
{
  PtySession session{ProgramCommand("carsheet"), GetParam().prepareTerminal};
  if (!session.Available()) {
    GTEST_SKIP() << "no pseudo-terminal here";
  }
  ConverseLineByLine(session, {{"Saisie d'une voiture :\r\nMarque = ", "Alpha"}, {"Age = ", "10"}, {"Puissance fiscale = ", "7"}});
  ASSERT_TRUE(session.WaitForScreenEnding("Taxe =  2.6000000000000000E+002\r\n"));
  EXPECT_EQ(session.Screen(), "Saisie d'une voiture :\r\n"
                              "Marque = Alpha\n"
                              "Age = 10\n"
                              "Puissance fiscale = 7\n"
                              "Affichage d'une voiture :\r\n"
                              "Marque = Alpha\r\n"
                              "Age = 10\r\n"
                              "Puissance fiscale = 7\r\n"
                              "Taxe =  2.6000000000000000E+002\r\n");
  ExpectWaitForTheLastLine(session, "", 300ms);
}

// A terminal that the parent left non-blocking: a read that finds nothing
// typed yet must wait, not fail.
INSTANTIATE_TEST_SUITE_P(
    Terminal, TypedLineByLine,
    ::testing::Values(TerminalCase{"blocking", {}},
                      TerminalCase{"non_blocking", [] { SetNonBlocking(0); }}),
    CaseName{});

TEST(Terminal, EmptyLineAtTheKindQuestionIsPassedOver)
{
  for (const char* program : {"carkinds", "carswitch"}) {
    SCOPED_TRACE(program);
    PtySession session{ProgramCommand(program)};
    if (!session.Available()) {
      GTEST_SKIP() << "no pseudo-terminal here";
    }
    const std::string question = "Type de vehicule (1 : utilitaire, autre : normale) : ";
    ASSERT_TRUE(session.WaitForScreenEnding(question));
    session.TypeLine("");
    session.TypeLine("   ");
    session.ReadFor(300ms);
    EXPECT_EQ(session.Screen(), question + "\n   \n") << "nothing but the echo: the question is not asked again";
    EXPECT_TRUE(session.Running());
    session.TypeLine("1");
    ASSERT_TRUE(session.WaitForScreenEnding("Saisie d'une voiture :\r\nMarque = "));
    ConverseLineByLine(session, {{"Marque = ", "Beta"}, {"Age = ", "4"}, {"Puissance fiscale = ", "9"}, {"Cubage : ", "2000"}});
    ASSERT_TRUE(session.WaitForScreenEnding("Cubage : 2000\r\n"));
    session.TypeLine("");
    EXPECT_EQ(session.WaitForExit(), 0);
  }
}

TEST(Terminal, CarfleetTypedLineByLine)
{
  PtySession session{ProgramCommand("carfleet")};
  if (!session.Available()) {
    GTEST_SKIP() << "no pseudo-terminal here";
  }
  ConverseLineByLine(session, FleetOfOneUtility());
  ASSERT_TRUE(session.WaitForScreenEnding("Somme des taxes =  3.1000000000000000E+002\r\n"));
  ExpectWaitForTheLastLine(session, "fin", 300ms);
}

} // namespace
