// carfleet: enters vehicles of either kind until the answer "STOP", then shows
// them all and the sum of their taxes. Virtual edition; the collection owns
// every vehicle once it has been added.
//
// When the input ends before "STOP", the entry ends just as "STOP" ends it.
#include "collection/ucollecvoiture.h"
#include "console/readinteger.h"
#include "console/readline.h"
#include "console/writeitems.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <memory>
#include <string_view>

namespace {
constexpr std::string_view Stop{"STOP"};
} // namespace

int main()
{
  auto Garage = std::make_unique<TCollecVoitures>();
  AnsiString Arret;
  Longint Code = 0;

  for (;;) {
    WriteItems("Saisie nouvelle voiture (STOP ou autre) ? ");
    const bool answered = ReadLongLine(Arret);
    if (!answered || Arret == Stop) {
      break;
    }
    WriteItems("Type du vehicule (1 : utilitaire, autre : normal) ? ");
    ReadIntegerLine(Code);
    std::unique_ptr<TVoiture> V;
    if (Code == 1) {
      V = std::make_unique<TUtilitaire>();
    } else {
      V = std::make_unique<TVoiture>();
    }
    V->Saisie();
    Garage->Ajout(std::move(V));
  }
  Garage->Affichage();
  WriteLineItems("Somme des taxes = ", Garage->SommeTaxes());
  Garage.reset(); // releases every vehicle, in the order of entry
  SkipLine();
  return 0;
}
