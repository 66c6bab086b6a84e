// carkinds: asks the kind of vehicle, then enters and shows a car or a utility
// vehicle. Static edition: each operation is bound by the declared type of the
// variable, so the utility vehicle's display shows the car's tax.
#include "console/readinteger.h"
#include "console/readline.h"
#include "console/writeitems.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <memory>

int main()
{
  Longint Code = 0;
  std::unique_ptr<TUtilitaire> VU;
  std::unique_ptr<TVoiture> V;

  WriteItems("Type de vehicule (1 : utilitaire, autre : normale) : ");
  ReadIntegerLine(Code);
  if (Code == 1) {
    VU = std::make_unique<TUtilitaire>();
    VU->Saisie();
    VU->Affichage();
    VU.reset();
  } else {
    V = std::make_unique<TVoiture>();
    V->Saisie();
    V->Affichage();
    V.reset();
  }
  SkipLine();
  return 0;
}
