// The car and the utility vehicle, compiled once for each edition: the entry
// dialogue, the display, the binary32 tax and its rounding, and what the
// binding of the car's display to Taxe shows in each edition.
#include "support/casename.h"
#include "support/consolefixture.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <bit>
#include <memory>
#include <string>

namespace {

constexpr bool VirtualEdition = VEHICULES_VIRTUAL_EDITION != 0;

class Vehicle : public ConsoleTest {
protected:
  template <typename Kind>
  std::unique_ptr<Kind> Entered(const std::string& answers)
  {
    Input(answers);
    auto vehicle = std::make_unique<Kind>();
    vehicle->Saisie();
    return vehicle;
  }
};

// A tax and the entry lines that vary for it: the age and the fiscal
// horsepower of a car, the Cubage of a utility vehicle aged 10 with 7.
struct TaxCase {
  const char* name;
  const char* lines;
  double tax;
};

class CarTax : public Vehicle, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(CarTax, IsComputedInBinary32)
{
  const auto car = Entered<TVoiture>(std::string{"Brand\n"} + GetParam().lines);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(car->Taxe()), std::bit_cast<std::uint64_t>(GetParam().tax));
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, CarTax,
    ::testing::Values(TaxCase{"typical", "10\n7\n", 260.0}, TaxCase{"younger", "5\n7\n", 235.0},
                      TaxCase{"zero", "0\n0\n", 0.0}, TaxCase{"negative", "-1\n-1\n", -35.0},
                      TaxCase{"age_rounded_to_binary32", "16777217\n0\n", 83886080.0},
                      TaxCase{"cv_rounded_to_binary32", "0\n16777217\n", 503316480.0},
                      TaxCase{"sum_rounded_to_binary32", "3355443\n1\n", 16777244.0},
                      TaxCase{"largest", "2147483647\n2147483647\n", 75161927680.0},
                      TaxCase{"smallest", "-2147483648\n-2147483648\n", -75161927680.0},
                      // Fused into one multiply-add, this would be 83885032.
                      TaxCase{"product_rounded_before_the_sum", "16777001\n1\n", 83885040.0}),
    CaseName{});

class UtilityTax : public Vehicle, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(UtilityTax, AddsAHundredthPerUnitOfCubage)
{
  const auto utility = Entered<TUtilitaire>(std::string{"Brand\n10\n7\n"} + GetParam().lines);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(utility->Taxe()), std::bit_cast<std::uint64_t>(GetParam().tax));
}

INSTANTIATE_TEST_SUITE_P(
    Cubage, UtilityTax,
    ::testing::Values(TaxCase{"typical", "1500\n", 275.0}, TaxCase{"zero_as_the_car", "0\n", 260.0},
                      TaxCase{"near_263_33", "333\n", 333 * 0.01 + 260.0},
                      TaxCase{"negative", "-1\n", -1 * 0.01 + 260.0},
                      TaxCase{"smallest", "-2147483648\n", -2147483648.0 * 0.01 + 260.0},
                      // Fused into one multiply-add, this would be 292.08999999999997.
                      TaxCase{"product_rounded_before_the_sum", "3209\n", 292.09000000000003}),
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
  const auto utility = Entered<TUtilitaire>("Beta\n4\n9\n2000\n");
  utility->Affichage();
  const std::string tax = VirtualEdition ? " 3.1000000000000000E+002" : " 2.9000000000000000E+002";
  EXPECT_EQ(Escaped(Output()), Escaped("Saisie d'une voiture :\r\nMarque = Age = Puissance fiscale = Cubage : "
                                       "Affichage d'une voiture :\r\nMarque = Beta\r\nAge = 4\r\n"
                                       "Puissance fiscale = 9\r\nTaxe = " +
                                       tax + "\r\nCubage : 2000\r\n"));
}

TEST_F(Vehicle, ThroughACarReference)
{
  std::unique_ptr<TVoiture> vehicle = Entered<TUtilitaire>("Beta\n4\n9\n2000\n");
  // Static edition: the declared type decides, so this is the car's tax.
  EXPECT_EQ(vehicle->Taxe(), VirtualEdition ? 310.0 : 290.0);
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
