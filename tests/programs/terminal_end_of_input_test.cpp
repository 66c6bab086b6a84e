// Ctrl-D typed at a terminal in line mode, at every question of every
// program. On an empty line it is the end of input: the read that waits ends
// at once with what the end of input gives (the empty text, the number 0, the
// end of carfleet's loop, the end of the wait for Enter), the next question
// shows without another key, and every line typed after it reaches the read
// it was typed for: the screen, display included, says so. After typed bytes
// it hands them over without a line end, and the read goes on: a second
// Ctrl-D ends the line there, more typing and Enter add to it.
#include "support/casename.h"
#include "support/processwatch.h"
#include "support/programcommand.h"
#include "support/ptysession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string CtrlD = "\x04";

// Enter, which the terminal delivers as LF.
std::string Line(const std::string& text)
{
  return text + "\r";
}

// One question: what the program shows before it waits, then the keys typed,
// each group once the program waits for input.
struct Step {
  std::string shown;
  std::vector<std::string> keys;
};

struct TypedCase {
  std::string name;
  const char* program;
  std::vector<Step> steps; // the last one answers the wait for Enter
};

// What the terminal echoes of `keys`: the text, Enter as a line end, a
// Ctrl-D not at all.
std::string Echo(const std::string& keys)
{
  std::string echo;
  for (const char key : keys) {
    if (key == '\r') {
      echo += '\n';
    } else if (key != CtrlD[0]) {
      echo += key;
    }
  }
  return echo;
}

std::string Escaped(const std::string& bytes)
{
  std::string shown;
  for (const char c : bytes) {
    shown += c == '\r' ? std::string{"\\r"} : c == '\n' ? std::string{"\\n\n"}
                                                        : std::string(1, c);
  }
  return shown;
}

class TypedEndOfInput : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedEndOfInput, EndsTheReadThatWaitsAndNoLineIsLost)
{
  PtySession session{ProgramCommand(GetParam().program)};
  if (!session.Available()) {
    GTEST_SKIP() << "no pseudo-terminal here";
  }
  std::string expected;
  for (const Step& step : GetParam().steps) {
    expected += step.shown;
    ASSERT_TRUE(session.WaitUntil([&expected](const std::string& screen) { return screen == expected; }))
        << "screen:\n"
        << Escaped(session.Screen()) << "\nexpected:\n"
        << Escaped(expected);
    for (const std::string& group : step.keys) {
      ASSERT_TRUE(WaitUntilBlocked(session.Pid())) << "the program does not wait; screen:\n"
                                                   << Escaped(session.Screen());
      session.Type(group);
      expected += Echo(group);
    }
  }
  EXPECT_EQ(session.WaitForExit(), 0) << Escaped(session.Screen());
  // The echo of the last key may still be on its way when the program ends.
  session.WaitUntil([&expected](const std::string& screen) { return screen == expected; });
  EXPECT_EQ(session.Screen(), expected);
}

// The answers of each question, as shown: the prompts, and the displays that
// show what each read received.
const std::string Sheet = "Saisie d'une voiture :\r\nMarque = ";
const std::string KindQuestion = "Type de vehicule (1 : utilitaire, autre : normale) : ";
const std::string Question = "Saisie nouvelle voiture (STOP ou autre) ? ";
const std::string FleetKind = "Type du vehicule (1 : utilitaire, autre : normal) ? ";
const std::string Header = ">>> Affichage de la liste des vehicules <<<\r\n";

std::string Car(const std::string& brand, const std::string& age, const std::string& cv, const std::string& tax)
{
  return "Affichage d'une voiture :\r\nMarque = " + brand + "\r\nAge = " + age + "\r\nPuissance fiscale = " + cv +
         "\r\nTaxe = " + tax + "\r\n";
}

std::string Utility(const std::string& brand, const std::string& age, const std::string& cv, const std::string& tax,
                    const std::string& cubage)
{
  return Car(brand, age, cv, tax) + "Cubage : " + cubage + "\r\n";
}

std::string Sum(const std::string& sum)
{
  return "Somme des taxes = " + sum + "\r\n";
}

const std::vector<std::string> Enter{Line("")};

// carsheet: Alpha, 10, 7 (tax 260).
std::vector<TypedCase> CarsheetCases()
{
  return {
      {"carsheet_at_the_brand",
       "carsheet",
       {{Sheet, {CtrlD}}, {"Age = ", {Line("10")}}, {"Puissance fiscale = ", {Line("7")}}, {Car("", "10", "7", " 2.6000000000000000E+002"), Enter}}},
      {"carsheet_at_the_age",
       "carsheet",
       {{Sheet, {Line("Alpha")}}, {"Age = ", {CtrlD}}, {"Puissance fiscale = ", {Line("7")}}, {Car("Alpha", "0", "7", " 2.1000000000000000E+002"), Enter}}},
      {"carsheet_at_the_horsepower",
       "carsheet",
       {{Sheet, {Line("Alpha")}}, {"Age = ", {Line("10")}}, {"Puissance fiscale = ", {CtrlD}}, {Car("Alpha", "10", "0", " 5.0000000000000000E+001"), Enter}}},
      {"carsheet_at_the_wait_for_enter",
       "carsheet",
       {{Sheet, {Line("Alpha")}}, {"Age = ", {Line("10")}}, {"Puissance fiscale = ", {Line("7")}}, {Car("Alpha", "10", "7", " 2.6000000000000000E+002"), {CtrlD}}}},
      {"carsheet_brand_then_ctrl_d_twice",
       "carsheet",
       {{Sheet, {"Alpha" + CtrlD, CtrlD}}, {"Age = ", {Line("10")}}, {"Puissance fiscale = ", {Line("7")}}, {Car("Alpha", "10", "7", " 2.6000000000000000E+002"), Enter}}},
      {"carsheet_digit_ctrl_d_then_the_rest",
       "carsheet",
       {{Sheet, {Line("Alpha")}}, {"Age = ", {"1" + CtrlD, Line("0")}}, {"Puissance fiscale = ", {Line("7")}}, {Car("Alpha", "10", "7", " 2.6000000000000000E+002"), Enter}}},
      {"carsheet_digit_then_ctrl_d_twice",
       "carsheet",
       {{Sheet, {Line("Alpha")}}, {"Age = ", {"1" + CtrlD, CtrlD}}, {"Puissance fiscale = ", {Line("7")}}, {Car("Alpha", "1", "7", " 2.1500000000000000E+002"), Enter}}},
  };
}

// carkinds and carswitch: kind 1, Beta, 4, 9, 2000; the utility vehicle's
// tax is the car's in carkinds (`carTax`), its own in carswitch.
std::vector<TypedCase> KindCases(const char* program, bool ownTax)
{
  const auto tax = [ownTax](const char* carTax, const char* utilityTax) { return ownTax ? utilityTax : carTax; };
  const auto name = [program](const char* at) { return std::string{program} + "_" + at; };
  const Step brand{"Saisie d'une voiture :\r\nMarque = ", {Line("Beta")}};
  const Step age{"Age = ", {Line("4")}};
  const Step cv{"Puissance fiscale = ", {Line("9")}};
  const Step cubage{"Cubage : ", {Line("2000")}};
  const std::string fullTax = tax(" 2.9000000000000000E+002", " 3.1000000000000000E+002");
  return {
      {name("at_the_kind"),
       program,
       {{KindQuestion, {CtrlD}}, brand, age, cv, {Car("Beta", "4", "9", " 2.9000000000000000E+002"), Enter}}},
      {name("at_the_brand"),
       program,
       {{KindQuestion, {Line("1")}},
        {brand.shown, {CtrlD}},
        age,
        cv,
        cubage,
        {Utility("", "4", "9", fullTax, "2000"), Enter}}},
      {name("at_the_age"),
       program,
       {{KindQuestion, {Line("1")}},
        brand,
        {age.shown, {CtrlD}},
        cv,
        cubage,
        {Utility("Beta", "0", "9", tax(" 2.7000000000000000E+002", " 2.9000000000000000E+002"), "2000"), Enter}}},
      {name("at_the_horsepower"),
       program,
       {{KindQuestion, {Line("1")}},
        brand,
        age,
        {cv.shown, {CtrlD}},
        cubage,
        {Utility("Beta", "4", "0", tax(" 2.0000000000000000E+001", " 4.0000000000000000E+001"), "2000"), Enter}}},
      {name("at_the_cubage"),
       program,
       {{KindQuestion, {Line("1")}},
        brand,
        age,
        cv,
        {cubage.shown, {CtrlD}},
        {Utility("Beta", "4", "9", " 2.9000000000000000E+002", "0"), Enter}}},
      {name("at_the_wait_for_enter"),
       program,
       {{KindQuestion, {Line("1")}}, brand, age, cv, cubage, {Utility("Beta", "4", "9", fullTax, "2000"), {CtrlD}}}},
      {name("kind_digit_then_ctrl_d_twice"),
       program,
       {{KindQuestion, {"1" + CtrlD, CtrlD}}, brand, age, cv, cubage, {Utility("Beta", "4", "9", fullTax, "2000"), Enter}}},
  };
}

// carfleet: oui, kind 1, Beta, 4, 9, 2000, then STOP (tax 310).
std::vector<TypedCase> CarfleetCases()
{
  const Step oui{Question, {Line("oui")}};
  const Step kind{FleetKind, {Line("1")}};
  const Step brand{"Saisie d'une voiture :\r\nMarque = ", {Line("Beta")}};
  const Step age{"Age = ", {Line("4")}};
  const Step cv{"Puissance fiscale = ", {Line("9")}};
  const Step cubage{"Cubage : ", {Line("2000")}};
  const Step stop{Question, {Line("STOP")}};
  const auto listing = [](const std::string& vehicle, const std::string& sum) {
    return Header + (vehicle.empty() ? "" : "**\r\n" + vehicle) + Sum(sum);
  };
  const std::string beta = Utility("Beta", "4", "9", " 3.1000000000000000E+002", "2000");
  const std::string fullListing = listing(beta, " 3.1000000000000000E+002");
  return {
      {"carfleet_at_the_question", "carfleet", {{Question, {CtrlD}}, {listing("", " 0.0000000000000000E+000"), Enter}}},
      {"carfleet_at_the_kind",
       "carfleet",
       {oui,
        {FleetKind, {CtrlD}},
        brand,
        age,
        cv,
        stop,
        {listing(Car("Beta", "4", "9", " 2.9000000000000000E+002"), " 2.9000000000000000E+002"), Enter}}},
      {"carfleet_at_the_brand",
       "carfleet",
       {oui,
        kind,
        {brand.shown, {CtrlD}},
        age,
        cv,
        cubage,
        stop,
        {listing(Utility("", "4", "9", " 3.1000000000000000E+002", "2000"), " 3.1000000000000000E+002"), Enter}}},
      {"carfleet_at_the_age",
       "carfleet",
       {oui,
        kind,
        brand,
        {age.shown, {CtrlD}},
        cv,
        cubage,
        stop,
        {listing(Utility("Beta", "0", "9", " 2.9000000000000000E+002", "2000"), " 2.9000000000000000E+002"),
         Enter}}},
      {"carfleet_at_the_horsepower",
       "carfleet",
       {oui,
        kind,
        brand,
        age,
        {cv.shown, {CtrlD}},
        cubage,
        stop,
        {listing(Utility("Beta", "4", "0", " 4.0000000000000000E+001", "2000"), " 4.0000000000000000E+001"),
         Enter}}},
      {"carfleet_at_the_cubage",
       "carfleet",
       {oui,
        kind,
        brand,
        age,
        cv,
        {cubage.shown, {CtrlD}},
        stop,
        {listing(Utility("Beta", "4", "9", " 2.9000000000000000E+002", "0"), " 2.9000000000000000E+002"), Enter}}},
      {"carfleet_at_the_next_question",
       "carfleet",
       {oui, kind, brand, age, cv, cubage, {Question, {CtrlD}}, {fullListing, Enter}}},
      {"carfleet_at_the_wait_for_enter",
       "carfleet",
       {oui, kind, brand, age, cv, cubage, stop, {fullListing, {CtrlD}}}},
      {"carfleet_stop_then_ctrl_d_twice",
       "carfleet",
       {{Question, {"STOP" + CtrlD, CtrlD}}, {listing("", " 0.0000000000000000E+000"), Enter}}},
      {"carfleet_answer_ctrl_d_then_the_rest",
       "carfleet",
       {{Question, {"ou" + CtrlD, Line("i")}}, kind, brand, age, cv, cubage, stop, {fullListing, Enter}}},
  };
}

std::vector<TypedCase> AllCases()
{
  std::vector<TypedCase> cases = CarsheetCases();
  for (std::vector<TypedCase> more :
       {KindCases("carkinds", false), KindCases("carswitch", true), CarfleetCases()}) {
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CtrlD, TypedEndOfInput, ::testing::ValuesIn(AllCases()), CaseName{});

} // namespace
