// uvoiture: the car. Compiled once per edition; see edition.h.
#include "vehicles/uvoiture.h"

#include "console/readinteger.h"
#include "console/readline.h"
#include "console/writeitems.h"

inline namespace VEHICULES_EDITION_NAMESPACE {

TVoiture::~TVoiture() = default;

void TVoiture::Saisie()
{
  WriteLineItems("Saisie d'une voiture :");
  WriteItems("Marque = ");
  ReadShortLine(Marque);
  WriteItems("Age = ");
  ReadIntegerLine(Age);
  WriteItems("Puissance fiscale = ");
  ReadIntegerLine(CV);
}

void TVoiture::Affichage()
{
  WriteLineItems("Affichage d'une voiture :");
  WriteItems("Marque = ");
  WriteLineItems(Marque);
  WriteItems("Age = ");
  WriteLineItems(Age);
  WriteItems("Puissance fiscale = ");
  WriteLineItems(CV);
  WriteItems("Taxe = ");
  // The lesson: in the static edition this call is bound here, to the car's
  // own Taxe, whatever the object is; in the virtual edition it is dispatched
  // on the object's class, so a utility vehicle shows its own tax.
  WriteLineItems(Taxe());
}

Double TVoiture::Taxe() const
{
  // Every step rounds to binary32; only the sum is widened to Double.
  const Single a = static_cast<Single>(Age) * Single{5.0F};
  const Single c = static_cast<Single>(CV) * Single{30.0F};
  const Single s = a + c;
  return static_cast<Double>(s);
}

} // namespace VEHICULES_EDITION_NAMESPACE
