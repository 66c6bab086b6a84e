// The car and the utility vehicle, compiled once for each edition: the entry
// dialogue, the display, the binary32 tax and its rounding, and what the
// binding of the car's display to Taxe shows in each edition.
#include "support/casename.h"
#include "realform/formatreal.h"
#include "support/consolefixture.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr bool VirtualEdition = VEHICULES_VIRTUAL_EDITION != 0;

// What a vehicle shows after "Taxe = " (the FormatReal text, 17 digits, so
// that it names exactly one Double) in each edition.
struct ShownTax {
  const char* staticEdition;
  const char* virtualEdition;

  const char* InThisEdition() const { return VirtualEdition ? virtualEdition : staticEdition; }
};

// The same in both editions: every car, and a utility vehicle whose own tax
// adds nothing.
constexpr ShownTax Both(const char* text)
{
  return {text, text};
}

class Vehicle : public ConsoleTest {
protected:
  template <typename Class>
  std::unique_ptr<Class> Entered(const std::string& answers)
  {
    Input(answers);
    auto vehicle = std::make_unique<Class>();
    vehicle->Saisie();
    return vehicle;
  }
};

enum class Kind { Car, Utility };

struct TaxCase {
  const char* name;
  Kind kind;
  const char* entries; // Age and CV, then Cubage for a utility vehicle
  ShownTax shown;
};

class VehicleTax : public Vehicle, public ::testing::WithParamInterface<TaxCase> {};

// Taxe through a car reference is the tax the car's Affichage shows: the
// car's own in the static edition, the object's class's in the virtual one.
TEST_P(VehicleTax, IsTheStatedValueAndIsShown)
{
  const TaxCase& tax = GetParam();
  const std::string answers = std::string{"Brand\n"} + tax.entries;
  // Held as a car, as the programs and the collection hold any vehicle.
  std::unique_ptr<TVoiture> vehicle;
  if (tax.kind == Kind::Car) {
    vehicle = Entered<TVoiture>(answers);
  } else {
    vehicle = Entered<TUtilitaire>(answers);
  }
  const std::string expected = tax.shown.InThisEdition();
  const double value = vehicle->Taxe();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(std::strtod(expected.c_str(), nullptr)))
      << "Taxe gave " << FormatReal(value).View() << ", expected " << expected;
  vehicle->Affichage();
  EXPECT_NE(Output().find("\r\nTaxe = " + expected + "\r\n"), std::string::npos) << Escaped(Output());
}

INSTANTIATE_TEST_SUITE_P(
    Car, VehicleTax,
    ::testing::Values(
        TaxCase{.name = "typical", .kind = Kind::Car, .entries = "10\n7\n", .shown = Both(" 2.6000000000000000E+002")},
        TaxCase{.name = "younger", .kind = Kind::Car, .entries = "5\n7\n", .shown = Both(" 2.3500000000000000E+002")},
        TaxCase{.name = "zero", .kind = Kind::Car, .entries = "0\n0\n", .shown = Both(" 0.0000000000000000E+000")},
        TaxCase{.name = "negative", .kind = Kind::Car, .entries = "-1\n-1\n", .shown = Both("-3.5000000000000000E+001")},
        // Beyond 2^24 the binary32 steps round: the age, the horsepower, the
        // sum of the two products.
        TaxCase{.name = "age_rounded_to_binary32", .kind = Kind::Car, .entries = "16777217\n0\n",
                .shown = Both(" 8.3886080000000000E+007")},
        TaxCase{.name = "cv_rounded_to_binary32", .kind = Kind::Car, .entries = "0\n16777217\n",
                .shown = Both(" 5.0331648000000000E+008")},
        TaxCase{.name = "sum_rounded_to_binary32", .kind = Kind::Car, .entries = "3355443\n1\n",
                .shown = Both(" 1.6777244000000000E+007")},
        TaxCase{.name = "largest", .kind = Kind::Car, .entries = "2147483647\n2147483647\n",
                .shown = Both(" 7.5161927680000000E+010")},
        TaxCase{.name = "smallest", .kind = Kind::Car, .entries = "-2147483648\n-2147483648\n",
                .shown = Both("-7.5161927680000000E+010")},
        // Fused into one multiply-add, this would be 83885032.
        TaxCase{.name = "product_rounded_before_the_sum", .kind = Kind::Car, .entries = "16777001\n1\n",
                .shown = Both(" 8.3885040000000000E+007")}),
    CaseName{});

// A utility vehicle aged 10 with 7 (the car's tax 260): the static edition
// shows the car's tax, the virtual one adds a hundredth per unit of Cubage.
INSTANTIATE_TEST_SUITE_P(
    Utility, VehicleTax,
    ::testing::Values(
        TaxCase{.name = "typical", .kind = Kind::Utility, .entries = "10\n7\n1500\n",
                .shown = {.staticEdition = " 2.6000000000000000E+002", .virtualEdition = " 2.7500000000000000E+002"}},
        TaxCase{.name = "zero_as_the_car", .kind = Kind::Utility, .entries = "10\n7\n0\n",
                .shown = Both(" 2.6000000000000000E+002")},
        TaxCase{.name = "near_263_33", .kind = Kind::Utility, .entries = "10\n7\n333\n",
                .shown = {.staticEdition = " 2.6000000000000000E+002", .virtualEdition = " 2.6332999999999998E+002"}},
        TaxCase{.name = "negative", .kind = Kind::Utility, .entries = "10\n7\n-1\n",
                .shown = {.staticEdition = " 2.6000000000000000E+002", .virtualEdition = " 2.5999000000000001E+002"}},
        TaxCase{.name = "smallest", .kind = Kind::Utility, .entries = "10\n7\n-2147483648\n",
                .shown = {.staticEdition = " 2.6000000000000000E+002", .virtualEdition = "-2.1474576480000000E+007"}},
        // Fused into one multiply-add, this would be 292.08999999999997.
        TaxCase{.name = "product_rounded_before_the_sum", .kind = Kind::Utility, .entries = "10\n7\n3209\n",
                .shown = {.staticEdition = " 2.6000000000000000E+002", .virtualEdition = " 2.9209000000000003E+002"}}),
    CaseName{});

TEST_F(Vehicle, CarEntryAndDisplay)
{
  const auto car = Entered<TVoiture>("Alpha\n10\n7\n");
  car->Affichage();
  EXPECT_EQ(Escaped(Output()), Escaped("Saisie d'une voiture :\r\nMarque = Age = Puissance fiscale = "
                                       "Affichage d'une voiture :\r\nMarque = Alpha\r\nAge = 10\r\n"
                                       "Puissance fiscale = 7\r\nTaxe =  2.6000000000000000E+002\r\n"));
}

TEST_F(Vehicle, CarDisplayedWithoutEntry)
{
  TVoiture car;
  car.Affichage();
  EXPECT_EQ(Output(), "Affichage d'une voiture :\r\nMarque = \r\nAge = 0\r\nPuissance fiscale = 0\r\n"
                      "Taxe =  0.0000000000000000E+000\r\n");
}

TEST_F(Vehicle, UtilityEntryAsksFourQuestionsAndDisplaysSixLines)
{
  const ShownTax tax{.staticEdition = " 2.9000000000000000E+002", .virtualEdition = " 3.1000000000000000E+002"};
  const auto utility = Entered<TUtilitaire>("Beta\n4\n9\n2000\n");
  utility->Affichage();
  EXPECT_EQ(Escaped(Output()), Escaped(std::string{"Saisie d'une voiture :\r\nMarque = Age = Puissance fiscale = "
                                                   "Cubage : Affichage d'une voiture :\r\nMarque = Beta\r\nAge = 4\r\n"
                                                   "Puissance fiscale = 9\r\nTaxe = "} +
                                       tax.InThisEdition() + "\r\nCubage : 2000\r\n"));
}

TEST_F(Vehicle, MalformedCubageRaisesInvalidInput)
{
  Input("Beta\n4\n9\n1.5\n");
  TUtilitaire utility;
  const CaughtFailure failure = ExpectFailure([&] { utility.Saisie(); });
  EXPECT_EQ(failure.message, "Invalid input");
  EXPECT_TRUE(Output().ends_with("Cubage : "));
}

} // namespace
