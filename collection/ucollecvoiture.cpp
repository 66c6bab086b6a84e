// ucollecvoiture: the vehicle collection.
#include "collection/ucollecvoiture.h"

#include "console/writeitems.h"

#include <utility>

TCollecVoitures::~TCollecVoitures()
{
  // The order of release is part of the collection's contract, so it is
  // written out rather than left to the vector.
  for (std::unique_ptr<TVoiture>& vehicle : Liste) {
    vehicle.reset();
  }
}

void TCollecVoitures::Ajout(std::unique_ptr<TVoiture> V)
{
  Liste.push_back(std::move(V));
}

void TCollecVoitures::Affichage()
{
  WriteLineItems(">>> Affichage de la liste des vehicules <<<");
  for (const std::unique_ptr<TVoiture>& vehicle : Liste) {
    WriteLineItems("**");
    vehicle->Affichage();
  }
}

Double TCollecVoitures::SommeTaxes()
{
  Double s = 0.0;
  for (const std::unique_ptr<TVoiture>& vehicle : Liste) {
    s = vehicle->Taxe() + s;
  }
  return s;
}
