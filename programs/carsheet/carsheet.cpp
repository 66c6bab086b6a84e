// carsheet: enters one car, shows it with its tax, and waits for Enter.
// Static edition of the car.
#include "console/readline.h"
#include "vehicles/uvoiture.h"

#include <memory>

int main()
{
  auto V = std::make_unique<TVoiture>();
  V->Saisie();
  V->Affichage();
  V.reset();
  SkipLine();
  return 0;
}
