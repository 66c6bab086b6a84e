// uvoitureutilitaire: TUtilitaire, the utility vehicle, a car with a cubic
// capacity. Its entry and display extend the car's; its tax adds 0.01 per
// unit of Cubage.
#pragma once

#include "vehicles/uvoiture.h"

inline namespace VEHICULES_EDITION_NAMESPACE {

class TUtilitaire : public TVoiture {
public:
  TUtilitaire() = default; // Create: every field empty or zero
  ~TUtilitaire() override;

  // The car's entry, then Cubage.
  void Saisie() VEHICULES_OVERRIDE;
  // The car's five lines, then "Cubage : " and the capacity.
  void Affichage() VEHICULES_OVERRIDE;
  // The car's tax plus Cubage x 0.01. In the static edition nothing reaches
  // it through the car's display: that display shows the car's tax.
  Double Taxe() const VEHICULES_OVERRIDE;

private:
  Longint Cubage = 0;
};

} // namespace VEHICULES_EDITION_NAMESPACE
