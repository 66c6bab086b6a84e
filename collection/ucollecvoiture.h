// ucollecvoiture: TCollecVoitures, an ordered list of vehicles that owns them,
// shows them all and sums their taxes. It holds every vehicle as a TVoiture
// of the virtual edition and reaches each one's own operations by dispatch.
//
// Memory exhaustion while the list grows ends the program with the report.
#pragma once

#include "vehicles/uvoiture.h"

#include <memory>
#include <vector>

// The list: owning handles, indexed from 0, in the order of Ajout.
using TTabVoiture = std::vector<std::unique_ptr<TVoiture>>;

class TCollecVoitures {
public:
  TCollecVoitures() = default; // Create: an empty list
  TCollecVoitures(const TCollecVoitures&) = delete;
  TCollecVoitures& operator=(const TCollecVoitures&) = delete;
  // Destroy: releases every vehicle, in the order of entry, then the list.
  ~TCollecVoitures();

  // Appends V; the collection owns it from now on.
  void Ajout(std::unique_ptr<TVoiture> V);
  // The header line, then "**" and each vehicle's own display.
  void Affichage();
  // The vehicles' own taxes, added in binary64 in the order of entry.
  Double SommeTaxes();

private:
  TTabVoiture Liste;
};
