// The kind question of the three programs that ask it: only a kind whose low
// 32 bits are 1 enters a utility vehicle; every other value enters a car.
// Each program's whole output is checked for each kind typed.
#include "support/casename.h"
#include "support/fakestreams.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

enum class Vehicle {
  Car,
  Utility,
};

struct KindCase {
  const char* name;
  const char* kind; // the line typed
  Vehicle entered;
};

// The entries after the kind: brand B, age 1, horsepower 1 (the car's tax
// 35), and a Cubage of 3 for a utility vehicle (its own tax 35.03).
const std::string CarAnswers = "B\n1\n1\n";
const std::string UtilityAnswers = CarAnswers + "3\n";
const std::string CarTax = " 3.5000000000000000E+001";
const std::string UtilityTax = " 3.5030000000000001E+001";

const std::string CarEntry = "Saisie d'une voiture :\r\nMarque = Age = Puissance fiscale = ";
const std::string UtilityEntry = CarEntry + "Cubage : ";

std::string CarDisplay(const std::string& tax)
{
  return "Affichage d'une voiture :\r\nMarque = B\r\nAge = 1\r\nPuissance fiscale = 1\r\nTaxe = " + tax + "\r\n";
}

std::string UtilityDisplay(const std::string& tax)
{
  return CarDisplay(tax) + "Cubage : 3\r\n";
}

const std::string KindQuestion = "Type de vehicule (1 : utilitaire, autre : normale) : ";

// carfleet: "oui", one vehicle, then "STOP", the list and the sum.
std::string Fleet(const std::string& entry, const std::string& display, const std::string& sum)
{
  const std::string question = "Saisie nouvelle voiture (STOP ou autre) ? ";
  return question + "Type du vehicule (1 : utilitaire, autre : normal) ? " + entry + question +
         ">>> Affichage de la liste des vehicules <<<\r\n**\r\n" + display + "Somme des taxes = " + sum + "\r\n";
}

struct KindProgram {
  const char* name;
  const char* before; // the input before the kind line
  const char* after;  // the input after the vehicle's entries, before the final Enter
  std::string carOutput;
  std::string utilityOutput;
};

const KindProgram Programs[] = {
    // Static edition: the utility vehicle shows the car's tax.
    {"carkinds", "", "", KindQuestion + CarEntry + CarDisplay(CarTax),
     KindQuestion + UtilityEntry + UtilityDisplay(CarTax)},
    {"carswitch", "", "", KindQuestion + CarEntry + CarDisplay(CarTax),
     KindQuestion + UtilityEntry + UtilityDisplay(UtilityTax)},
    {"carfleet", "oui\n", "STOP\n", Fleet(CarEntry, CarDisplay(CarTax), CarTax),
     Fleet(UtilityEntry, UtilityDisplay(UtilityTax), UtilityTax)},
};

const KindCase Kinds[] = {
    {"zero", "0", Vehicle::Car},
    {"minus_one", "-1", Vehicle::Car},
    {"two", "2", Vehicle::Car},
    {"low_bits_not_one", "99999999999", Vehicle::Car},
    {"one", "1", Vehicle::Utility},
    {"low_bits_one", "4294967297", Vehicle::Utility},
    {"hex_one", "$1", Vehicle::Utility},
    {"binary_one", "%1", Vehicle::Utility},
    {"octal_one", "&1", Vehicle::Utility},
    {"plus_one", "+1", Vehicle::Utility},
    {"one_and_text", "1 utilitaire", Vehicle::Utility},
};

class Kind : public ::testing::TestWithParam<std::tuple<KindProgram, KindCase>> {};

TEST_P(Kind, SelectsTheVehicle)
{
  const auto& [program, kind] = GetParam();
  const bool utility = kind.entered == Vehicle::Utility;
  const std::string input = std::string{program.before} + kind.kind + "\n" + (utility ? UtilityAnswers : CarAnswers) +
                            program.after + "\n";
  const ProcessResult result = RunProcess(ProgramCommand(program.name), input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Escaped(result.out), Escaped(utility ? program.utilityOutput : program.carOutput));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Kind, ::testing::Combine(::testing::ValuesIn(Programs), ::testing::ValuesIn(Kinds)),
                         CaseName{});

} // namespace
