// The car and the utility vehicle, compiled once for each edition: the entry
// dialogue, the display, the binary32 tax and its rounding, and what the
// binding of the car's display to Taxe shows in each edition.
#include "realform/formatreal.h"
#include "support/casename.h"
#include "support/consolefixture.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace console;

namespace {

constexpr bool VirtualEdition = VEHICULES_VIRTUAL_EDITION != 0;

// What a vehicle shows after "Taxe = " (the FormatReal text, 17 digits, so
// that it names exactly one Double) in each edition.
struct ShownTax {
  const char* inStatic;
  const char* inVirtual;

  const char* InThisEdition() const { return VirtualEdition ? inVirtual : inStatic; }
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

enum class Kind {
  Car,
  Utility,
};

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
        TaxCase{"typical", Kind::Car, "10\n7\n", Both(" 2.6000000000000000E+002")},
        TaxCase{"younger", Kind::Car, "5\n7\n", Both(" 2.3500000000000000E+002")},
        TaxCase{"zero", Kind::Car, "0\n0\n", Both(" 0.0000000000000000E+000")},
        TaxCase{"negative", Kind::Car, "-1\n-1\n", Both("-3.5000000000000000E+001")},
        // Beyond 2^24 the binary32 steps round: the age, the horsepower, the
        // sum of the two products.
        TaxCase{"age_rounded_to_binary32", Kind::Car, "16777217\n0\n", Both(" 8.3886080000000000E+007")},
        TaxCase{"cv_rounded_to_binary32", Kind::Car, "0\n16777217\n", Both(" 5.0331648000000000E+008")},
        TaxCase{"sum_rounded_to_binary32", Kind::Car, "3355443\n1\n", Both(" 1.6777244000000000E+007")},
        TaxCase{"largest", Kind::Car, "2147483647\n2147483647\n", Both(" 7.5161927680000000E+010")},
        TaxCase{"smallest", Kind::Car, "-2147483648\n-2147483648\n", Both("-7.5161927680000000E+010")},
        // Fused into one multiply-add, this would be 83885032.
        TaxCase{"product_rounded_before_the_sum", Kind::Car, "16777001\n1\n", Both(" 8.3885040000000000E+007")}),
    CaseName{});

// A utility vehicle aged 10 with 7 (the car's tax 260): the static edition
// shows the car's tax, the virtual one adds a hundredth per unit of Cubage.
INSTANTIATE_TEST_SUITE_P(
    Utility, VehicleTax,
    ::testing::Values(
        TaxCase{"typical", Kind::Utility, "10\n7\n1500\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = " 2.7500000000000000E+002"}},
        TaxCase{"zero_as_the_car", Kind::Utility, "10\n7\n0\n", Both(" 2.6000000000000000E+002")},
        TaxCase{"near_263_33", Kind::Utility, "10\n7\n333\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = " 2.6332999999999998E+002"}},
        TaxCase{"negative", Kind::Utility, "10\n7\n-1\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = " 2.5999000000000001E+002"}},
        TaxCase{"smallest", Kind::Utility, "10\n7\n-2147483648\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = "-2.1474576480000000E+007"}},
        // Not exact in binary32: taken there, Cubage would give 168032.16.
        TaxCase{"cubage_inexact_in_binary32", Kind::Utility, "10\n7\n16777217\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = " 1.6803217000000001E+005"}},
        // Fused into one multiply-add, this would be 292.08999999999997.
        TaxCase{"product_rounded_before_the_sum", Kind::Utility, "10\n7\n3209\n", {.inStatic = " 2.6000000000000000E+002", .inVirtual = " 2.9209000000000003E+002"}}),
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
  const ShownTax tax{.inStatic = " 2.9000000000000000E+002", .inVirtual = " 3.1000000000000000E+002"};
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
