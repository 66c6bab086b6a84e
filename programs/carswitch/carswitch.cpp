// carswitch: the same choice as carkinds, held in one variable declared as a
// car. Virtual edition: Saisie, Affichage and Taxe are dispatched on the
// object's class, so a utility vehicle shows its own tax.
#include "console/readinteger.h"
#include "console/readline.h"
#include "console/writeitems.h"
#include "vehicles/uvoiture.h"
#include "vehicles/uvoitureutilitaire.h"

#include <memory>

int main()
{
  Longint Code = 0;
  std::unique_ptr<TVoiture> V;

  WriteItems("Type de vehicule (1 : utilitaire, autre : normale) : ");
  ReadIntegerLine(Code);
  if (Code == 1) {
    V = std::make_unique<TUtilitaire>();
  } else {
    V = std::make_unique<TVoiture>();
  }
  V->Saisie();
  V->Affichage();
  V.reset(); // released as what it is, through the virtual destructor
  SkipLine();
  return 0;
}
