// uvoiture: TVoiture, the car, with its entry dialogue, display and tax.
//
// Saisie and Affichage talk to the user through the console; a failed step
// there ends the program with the failure report. Taxe cannot fail.
#pragma once

#include "console/shortstring.h"
#include "console/types.h"
#include "vehicles/edition.h"

inline namespace VEHICULES_EDITION_NAMESPACE {

class TVoiture {
public:
  TVoiture() = default; // Create: an empty brand, age and horsepower 0
  TVoiture(const TVoiture&) = delete;
  TVoiture& operator=(const TVoiture&) = delete;
  // Virtual in both editions: a vehicle is always released as what it is.
  virtual ~TVoiture();

  // Enters Marque, Age and CV from the console.
  VEHICULES_DISPATCHED void Saisie();
  // Writes the five display lines, the tax last.
  VEHICULES_DISPATCHED void Affichage();
  // 5 per unit of Age plus 30 per unit of CV, computed in binary32.
  VEHICULES_DISPATCHED Double Taxe() const;

private:
  ShortString Marque;
  Longint Age = 0;
  Longint CV = 0;
};

} // namespace VEHICULES_EDITION_NAMESPACE
