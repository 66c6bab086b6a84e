// The Windows programs on Wine's console, typed at as a user would: Wine
// gives a program on a pseudo-terminal a real console, which echoes what is
// typed and draws the program's output with cursor and erase sequences. What
// is compared is the screen as drawn (TerminalScreen), not the bytes.
//
// The code pages are set by consolecp, as chcp would; the system's code page
// is Wine's for the locale (1252 for C.UTF-8). Ctrl-Z is typed with the
// terminal's suspend character disabled, as the terminal under Wine would
// otherwise take it. A short write count on a console cannot be had under
// Wine (its console takes every byte, whatever the code page), so that rule
// is tested at the platform seam instead (writeitems_test.cpp).
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/ptysession.h"
#include "support/reportpattern.h"
#include "support/terminalscreen.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string Drawn(const std::string& bytes)
{
  TerminalScreen screen;
  screen.Feed(bytes);
  return screen.Text();
}

std::string DrawnUpToCursor(const std::string& bytes)
{
  TerminalScreen screen;
  screen.Feed(bytes);
  return screen.TextUpToCursor();
}

// Wine takes the terminal's encoding and the system's code page from the
// locale, set in the child.
const std::function<void()> InUtf8Locale = InLocale("C.UTF-8");

class WineConsole : public ::testing::Test {
protected:
  static bool WaitForPrompt(PtySession& session, const std::string& prompt)
  {
    return session.WaitUntil([&prompt](const std::string& bytes) { return DrawnUpToCursor(bytes).ends_with(prompt); },
                             30s);
  }

  static bool WaitForScreen(PtySession& session, const std::string& text)
  {
    return session.WaitUntil([&text](const std::string& bytes) { return Drawn(bytes).ends_with(text); }, 30s);
  }

  // Runs a dialogue at Wine's console, which shows that the program waits
  // for its answer by reading keys itself.
  static void Converse(PtySession& session, const std::vector<Exchange>& dialogue)
  {
    ::Converse(
        session, dialogue, WaitForPrompt, [](PtySession& waiting) { return waiting.WaitForKeyInput(30s); }, Drawn);
  }

  // A program run by consolecp with the console's code pages set.
  static std::vector<std::string> WithCodePages(const std::string& input, const std::string& output,
                                                const std::string& program)
  {
    std::vector<std::string> command = ProgramCommand("consoleprobe/consolecp");
    command.insert(command.end(), {input, output, "Z:" + ProgramPath(program)});
    return command;
  }
};

TEST_F(WineConsole, CarsheetTypedAtTheConsole)
{
  PtySession session{ProgramCommand("carsheet"), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  Converse(session, {{"Saisie d'une voiture :\nMarque = ", "Alpha"}, {"Age = ", "10"}, {"Puissance fiscale = ", "7"}});
  ASSERT_TRUE(WaitForScreen(session, "Taxe =  2.6000000000000000E+002\n")) << Drawn(session.Screen());
  EXPECT_EQ(Drawn(session.Screen()), "Saisie d'une voiture :\n"
                                     "Marque = Alpha\n"
                                     "Age = 10\n"
                                     "Puissance fiscale = 7\n"
                                     "Affichage d'une voiture :\n"
                                     "Marque = Alpha\n"
                                     "Age = 10\n"
                                     "Puissance fiscale = 7\n"
                                     "Taxe =  2.6000000000000000E+002\n");
  ExpectWaitForTheLastLine(session, "", 500ms, 30s);
}

// The report comes on the same console, after what was typed.
TEST_F(WineConsole, MalformedEntryTypedAtTheConsole)
{
  PtySession session{ProgramCommand("carsheet"), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  Converse(session, {{"Marque = ", "Alpha"}, {"Age = ", "abc"}});
  EXPECT_EQ(session.WaitForExit(30s), 217);
  const std::string screen = Drawn(session.Screen());
  const std::string typed = "Saisie d'une voiture :\nMarque = Alpha\nAge = abc\n";
  ASSERT_TRUE(screen.starts_with(typed)) << screen;
  // The screen's lines as the report's, CR LF ended; its last line, empty,
  // is the blank line after the screen's text.
  std::string report;
  for (std::size_t at = typed.size(), end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1) {
    report += screen.substr(at, end - at) + "\r\n";
  }
  const std::filesystem::path pattern = std::filesystem::path{SourceRoot()} / "tests/cases/carsheet/malformed_age.err";
  EXPECT_EQ(MatchReport(ReadBytes(pattern), report + "\r\n"), "") << screen;
}

TEST_F(WineConsole, CarfleetUntilStopThenTheWaitForEnter)
{
  PtySession session{ProgramCommand("carfleet"), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  Converse(session, FleetOfOneUtility());
  ASSERT_TRUE(WaitForScreen(session, "Somme des taxes =  3.1000000000000000E+002\n")) << Drawn(session.Screen());
  EXPECT_NE(Drawn(session.Screen()).find("STOP\n>>> Affichage de la liste des vehicules <<<\n**\n"), std::string::npos)
      << Drawn(session.Screen());
  ExpectWaitForTheLastLine(session, "", 500ms, 30s);
}

// Ctrl-Z typed at the console, the terminal's suspend key disabled (else
// the terminal under Wine stops the program for it before the console sees
// it). At the start of a line, then Enter, it ends the read that waits and
// that read alone; after text on the line, it reaches the program as a
// Ctrl-Z byte, which ends that line and every later read.
struct CtrlZCase {
  const char* name;
  const char* program;
  std::vector<Exchange> dialogue; // up to the answer with Ctrl-Z
  std::vector<Exchange> after;    // what is asked and typed after it
  std::string shown;              // the screen's end (the console shows Ctrl-Z as ^Z; no blank ends a line)
  bool waitsForTheLastLine;       // whether it then waits for Enter
};

const std::string Question = "Saisie nouvelle voiture (STOP ou autre) ? ";
const std::string KindQuestion = "Type du vehicule (1 : utilitaire, autre : normal) ? ";

const CtrlZCase CtrlZCases[] = {
    {"at_carfleets_question_ends_the_loop",
     "carfleet",
     {{Question, "\x1a"}},
     {},
     Question + "^Z\n>>> Affichage de la liste des vehicules <<<\nSomme des taxes =  0.0000000000000000E+000\n",
     true},
    {"at_carfleets_question_after_a_car_ends_the_loop",
     "carfleet",
     {{Question, "oui"},
      {KindQuestion, "0"},
      {"Marque = ", "Alpha"},
      {"Age = ", "10"},
      {"Puissance fiscale = ", "7"},
      {Question, "\x1a"}},
     {},
     "? ^Z\n>>> Affichage de la liste des vehicules <<<\n**\nAffichage d'une voiture :\nMarque = Alpha\nAge = "
     "10\nPuissance fiscale = 7\nTaxe =  2.6000000000000000E+002\nSomme des taxes =  2.6000000000000000E+002\n",
     true},
    {"at_the_brand_ends_that_read_alone",
     "carsheet",
     {{"Marque = ", "\x1a"}},
     {{"Age = ", "10"}, {"Puissance fiscale = ", "7"}},
     "Marque = ^Z\nAge = 10\nPuissance fiscale = 7\nAffichage d'une voiture :\nMarque =\nAge = 10\nPuissance fiscale = "
     "7\nTaxe =  2.6000000000000000E+002\n",
     true},
    {"after_text_at_the_brand_ends_every_later_read",
     "carsheet",
     {{"Marque = ", "Al\x1a"}},
     {},
     "Affichage d'une voiture :\nMarque = Al\nAge = 0\nPuissance fiscale = 0\nTaxe =  0.0000000000000000E+000\n",
     false},
    {"after_text_at_carfleets_question_ends_every_later_read",
     "carfleet",
     {{Question, "ST\x1a"}},
     {},
     "Somme des taxes =  0.0000000000000000E+000\n",
     false},
};

class CtrlZAtTheConsole : public WineConsole, public ::testing::WithParamInterface<CtrlZCase> {};

TEST_P(CtrlZAtTheConsole, EndsTheRead)
{
  const CtrlZCase& row = GetParam();
  PtySession session{ProgramCommand(row.program), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  ASSERT_TRUE(session.WaitForKeyInput(30s)) << Drawn(session.Screen());
  ASSERT_TRUE(session.DisableSuspendKey());
  Converse(session, row.dialogue);
  Converse(session, row.after);
  if (row.waitsForTheLastLine) {
    ASSERT_TRUE(WaitForScreen(session, row.shown)) << Drawn(session.Screen());
    ExpectWaitForTheLastLine(session, "", 500ms, 30s);
  } else {
    EXPECT_EQ(session.WaitForExit(30s), 0);
    EXPECT_TRUE(Drawn(session.Screen()).ends_with(row.shown)) << Drawn(session.Screen());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, CtrlZAtTheConsole, ::testing::ValuesIn(CtrlZCases), CaseName{});

// A line typed on a console of the given code pages (system 1252), read by
// linebytes twice: with ReadLongLine, which re-encodes it into the system's
// code page, and with ReadShortLine, which keeps the console's bytes. A
// character that 1252 lacks becomes '?' (63), never a look-alike: no
// fullwidth or accented STOP reads as STOP.
struct TypedLineCase {
  const char* name;
  const char* input;  // the console's input code page
  const char* output; // and its output code page
  std::string typed;
  std::string longBytes;
  std::string shortBytes;
};

class TypedLine : public WineConsole, public ::testing::WithParamInterface<TypedLineCase> {};

TEST_P(TypedLine, ReachesTheProgramInTheSystemCodePage)
{
  const TypedLineCase& row = GetParam();
  PtySession session{WithCodePages(row.input, row.output, "consoleprobe/linebytes"), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  for (int read = 0; read < 2; ++read) {
    ASSERT_TRUE(session.WaitForKeyInput(30s)) << Drawn(session.Screen());
    session.TypeLine(row.typed);
    ASSERT_TRUE(WaitForScreen(session, row.typed + "\n")) << Drawn(session.Screen());
  }
  EXPECT_EQ(session.WaitForExit(30s), 0);
  const std::string shown = "input " + std::string{row.input} + " system 1252\nlong" + row.longBytes + "\nshort" +
                            row.shortBytes + "\n";
  EXPECT_EQ(Drawn(session.Screen()), row.typed + "\n" + row.typed + "\n" + shown);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, TypedLine,
    ::testing::Values(
        TypedLineCase{"fullwidth_stop_on_65001", "65001", "65001", "\uFF33\uFF34\uFF2F\uFF30", " 63 63 63 63",
                      " 239 188 179 239 188 180 239 188 175 239 188 176"},
        TypedLineCase{"accented_stop_on_65001", "65001", "65001", "\u015C\u0164\u01FEP", " 63 63 63 80",
                      " 197 156 197 164 199 190 80"},
        TypedLineCase{"accented_brand_on_65001", "65001", "65001", "Citro\u00ebn", " 67 105 116 114 111 235 110",
                      " 67 105 116 114 111 195 171 110"},
        TypedLineCase{"letter_1252_lacks_on_65001", "65001", "65001", "\u0141ada", " 63 97 100 97",
                      " 197 129 97 100 97"},
        TypedLineCase{"greek_stop_on_437", "437", "437", "\u03A3\u0398\u03A9\u20A7", " 63 63 63 63",
                      " 228 233 234 158"},
        TypedLineCase{"fullwidth_stop_on_437", "437", "437", "\uFF33\uFF34\uFF2F\uFF30", " 63 63 63 63",
                      " 63 63 63 63"},
        TypedLineCase{"accented_brand_on_437", "437", "437", "Citro\u00ebn", " 67 105 116 114 111 235 110",
                      " 67 105 116 114 111 137 110"},
        TypedLineCase{"accented_stop_on_850", "850", "850", "ST\u00d4P", " 83 84 212 80", " 83 84 226 80"},
        TypedLineCase{"fullwidth_stop_on_850", "850", "850", "\uFF33\uFF34\uFF2F\uFF30", " 63 63 63 63",
                      " 63 63 63 63"},
        TypedLineCase{"accented_brand_on_850", "850", "850", "Citro\u00ebn", " 67 105 116 114 111 235 110",
                      " 67 105 116 114 111 137 110"},
        TypedLineCase{"letter_1252_lacks_on_850", "850", "850", "K\u0131a", " 75 63 97", " 75 213 97"},
        // UTF-7 takes no flag against look-alikes (a conversion with it is
        // refused): a line typed there is read all the same.
        TypedLineCase{"plain_brand_on_65000", "65000", "65000", "Alpha", " 65 108 112 104 97", " 65 108 112 104 97"},
        TypedLineCase{"accented_brand_on_65000", "65000", "65000", "Citro\u00ebn", " 67 105 116 114 111 235 110",
                      " 67 105 116 114 111 43 65 79 115 45 110"},
        TypedLineCase{"fullwidth_stop_on_932", "932", "932", "\uFF33\uFF34\uFF2F\uFF30", " 63 63 63 63",
                      " 130 114 130 115 130 110 130 111"},
        TypedLineCase{"accented_brand_on_932", "932", "932", "Citro\u00ebn", " 67 105 116 114 111 63 110",
                      " 67 105 116 114 111 63 110"}),
    CaseName{});

// Standard input on a pipe, not a console: its bytes are taken as the
// system's code page, whatever the console's, and no read converts them.
TEST_F(WineConsole, LinesFromAPipeAreNotConverted)
{
  const std::string line = "Citro\xc3\xabn\r\n";
  const ProcessResult run = RunProcess(ProgramCommand("consoleprobe/linebytes"), line + line, {InUtf8Locale});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "input 1252 system 1252\r\n"
                     "long 67 105 116 114 111 195 171 110\r\n"
                     "short 67 105 116 114 111 195 171 110\r\n");
}

// On a UTF-8 console, a fullwidth STOP is no STOP: carfleet asks the kind.
TEST_F(WineConsole, FullwidthStopIsAnotherAnswer)
{
  PtySession session{WithCodePages("65001", "65001", "carfleet"), InUtf8Locale};
  ASSERT_TRUE(session.Available());
  const std::string question = "Saisie nouvelle voiture (STOP ou autre) ? ";
  Converse(session, {{question, "\uFF33\uFF34\uFF2F\uFF30"}});
  ASSERT_TRUE(WaitForPrompt(session, "Type du vehicule (1 : utilitaire, autre : normal) ? "))
      << Drawn(session.Screen());
  Converse(session, {{"Type du vehicule (1 : utilitaire, autre : normal) ? ", "0"},
                     {"Marque = ", "Alpha"},
                     {"Age = ", "10"},
                     {"Puissance fiscale = ", "7"},
                     {question, "STOP"}});
  ASSERT_TRUE(WaitForScreen(session, "Somme des taxes =  2.6000000000000000E+002\n")) << Drawn(session.Screen());
  ExpectWaitForTheLastLine(session, "", 500ms, 30s);
}

// A brand is a ShortString, read without re-encoding: its bytes, in the
// console's code page, show as typed on a console of that code page, both on
// 850 and on UTF-8 (65001).
TEST_F(WineConsole, AccentedBrandShowsAsTypedWhateverTheCodePage)
{
  for (const char* codePage : {"850", "65001"}) {
    SCOPED_TRACE(codePage);
    PtySession session{WithCodePages(codePage, codePage, "carsheet"), InUtf8Locale};
    ASSERT_TRUE(session.Available());
    Converse(session, {{"Marque = ", "Citro\u00ebn"}, {"Age = ", "1"}, {"Puissance fiscale = ", "1"}});
    ASSERT_TRUE(WaitForScreen(session, "Taxe =  3.5000000000000000E+001\n")) << Drawn(session.Screen());
    EXPECT_NE(Drawn(session.Screen()).find("Affichage d'une voiture :\nMarque = Citro\u00ebn\n"), std::string::npos)
        << Drawn(session.Screen());
    ASSERT_TRUE(session.WaitForKeyInput(30s));
    session.TypeLine("");
    EXPECT_EQ(session.WaitForExit(30s), 0);
  }
}

} // namespace
