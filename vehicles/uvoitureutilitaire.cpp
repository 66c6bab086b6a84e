// uvoitureutilitaire: the utility vehicle. Compiled once per edition; each
// operation first calls the car's own operation directly, never by dispatch.
#include "vehicles/uvoitureutilitaire.h"

#include "console/readinteger.h"
#include "console/writeitems.h"

inline namespace VEHICULES_EDITION_NAMESPACE {

TUtilitaire::~TUtilitaire() = default;

void TUtilitaire::Saisie()
{
  TVoiture::Saisie();
  WriteItems("Cubage : ");
  ReadIntegerLine(Cubage);
}

void TUtilitaire::Affichage()
{
  TVoiture::Affichage();
  WriteLineItems("Cubage : ", Cubage);
}

Double TUtilitaire::Taxe() const
{
  const Double t = TVoiture::Taxe();
  const Double k = static_cast<Double>(Cubage) * 0.01;
  return k + t;
}

} // namespace VEHICULES_EDITION_NAMESPACE
