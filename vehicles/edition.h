// The two editions of the vehicle classes, chosen when a unit is compiled.
//
// The same sources build both: VEHICLES_VIRTUAL_EDITION is 1 for the virtual
// edition, whose Saisie, Affichage and Taxe are dispatched on the object's
// class, and 0 for the static edition, where the declared type decides. Each
// edition lives in its own inline namespace, so both can sit in one program.
#pragma once

#if !defined(VEHICLES_VIRTUAL_EDITION)
#error "VEHICLES_VIRTUAL_EDITION must be set to 0 or 1 by the build"
#endif

#if VEHICLES_VIRTUAL_EDITION
#define EDITION edition_virtuelle
#define VIRTUEL virtual
#define SURCHARGE override
#else
#define EDITION edition_statique
#define VIRTUEL
#define SURCHARGE
#endif
