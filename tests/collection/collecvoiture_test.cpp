// The collection: ownership and the order of release, display and sum in the
// order of entry, the empty collection.
#include "collection/ucollecvoiture.h"
#include "realform/formatreal.h"
#include "support/consolefixture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace console;

namespace {

// A car that notes its release in a shared log, under its own tag.
class CountedCar final : public TVoiture {
public:
  // Keeps a reference to the log, not a copy, so the vector must outlive every car that writes to
  // it.
  CountedCar(std::vector<int>& log, int tag) : log_(log), tag_(tag) {}
  ~CountedCar() override { log_.push_back(tag_); }
  // The tag doubles as the tax: tags 1 to 5 sum to exactly 15.0, so the test can compare with
  // plain equality.
  Double Taxe() const override { return tag_ * 1.0; }

private:
  std::vector<int>& log_;
  int tag_;
};

class Collection : public ConsoleTest {};

TEST_F(Collection, ReleasesEachVehicleOnceInEntryOrder)
{
  std::vector<int> released;
  {
    TCollecVoitures garage;
    for (int tag = 1; tag <= 5; ++tag) {
      garage.Ajout(std::make_unique<CountedCar>(released, tag));
    }
    // A vehicle destroyed while being handed over would already have left its tag here.
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(garage.SommeTaxes(), 15.0);
  }
  // The garage went out of scope with the inner block, so the log is complete; a double release
  // would show as a repeated tag.
  EXPECT_EQ(released, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Collection, EmptyShowsTheHeaderAloneAndSumsToZero)
{
  TCollecVoitures garage;
  garage.Affichage();
  EXPECT_EQ(Output(), ">>> Affichage de la liste des vehicules <<<\r\n");
  const Double sum = garage.SommeTaxes();
  EXPECT_EQ(sum, 0.0);
  // -0.0 == 0.0 holds, so the comparison above cannot tell a negative zero; only the sign bit
  // does.
  EXPECT_FALSE(std::signbit(sum));
}

// Takes four lines from the current input (brand, age, power, cubage), so Input must be called
// first.
std::unique_ptr<TVoiture> EnteredUtility()
{
  auto vehicle = std::make_unique<TUtilitaire>();
  vehicle->Saisie();
  return vehicle;
}

TEST_F(Collection, SumsInEntryOrder)
{
  // Age and power 0 leave taxes of 0.1, 0.2 and 0.3. Binary addition rounds after each step, so
  // 0.1 + 0.2 + 0.3 ends just above 0.6 and the reverse order just below: the last digits reveal
  // the order of summing.
  for (const auto& [answers, text] : {std::pair{"a\n0\n0\n10\nb\n0\n0\n20\nc\n0\n0\n30\n", " 6.0000000000000009E-001"},
                                      std::pair{"c\n0\n0\n30\nb\n0\n0\n20\na\n0\n0\n10\n", " 5.9999999999999998E-001"}}) {
    Input(answers);
    TCollecVoitures garage;
    for (int i = 0; i < 3; ++i) {
      garage.Ajout(EnteredUtility());
    }
    EXPECT_EQ(FormatReal(garage.SommeTaxes()).View(), text);
  }
}

TEST_F(Collection, ShowsEachVehicleInEntryOrderWithItsOwnDisplay)
{
  // The car takes the first three answers, the utility vehicle the other four.
  Input("Alpha\n10\n7\nBeta\n10\n7\n1500\n");
  TCollecVoitures garage;
  auto car = std::make_unique<TVoiture>();
  car->Saisie();
  garage.Ajout(std::move(car));
  garage.Ajout(EnteredUtility());
  // Marks where the output of the entries ends, so that only the display is compared.
  const std::size_t entryBytes = Output().size();
  garage.Affichage();
  EXPECT_EQ(Escaped(Output().substr(entryBytes)),
            Escaped(">>> Affichage de la liste des vehicules <<<\r\n**\r\nAffichage d'une voiture :\r\n"
                    "Marque = Alpha\r\nAge = 10\r\nPuissance fiscale = 7\r\nTaxe =  2.6000000000000000E+002\r\n"
                    "**\r\nAffichage d'une voiture :\r\nMarque = Beta\r\nAge = 10\r\nPuissance fiscale = 7\r\n"
                    "Taxe =  2.7500000000000000E+002\r\nCubage : 1500\r\n"));
  // 260 + 275: the utility vehicle counts with its own tax, 15 more for a cubage of 1500.
  EXPECT_EQ(garage.SommeTaxes(), 535.0);
}

} // namespace
