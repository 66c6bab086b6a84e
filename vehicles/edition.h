// The two editions of the vehicle classes, chosen when a unit is compiled.
//
// The same sources build both: VEHICULES_VIRTUAL_EDITION is 1 for the virtual
// edition, whose Saisie, Affichage and Taxe are dispatched on the object's
// class, and 0 for the static edition, where the declared type decides. Each
// edition lives in its own inline namespace, so both can sit in one program.
#pragma once

#if !defined(VEHICULES_VIRTUAL_EDITION)
#error "VEHICULES_VIRTUAL_EDITION must be set to 0 or 1 by the build"
#endif

// VEHICULES_DISPATCHED marks an operation that the virtual edition dispatches
// on the object's class (`virtual`); VEHICULES_OVERRIDE marks a derived
// class's own version of it (`override`). Both are nothing in the static
// edition.
#if VEHICULES_VIRTUAL_EDITION
#define VEHICULES_EDITION_NAMESPACE edition_virtuelle
#define VEHICULES_DISPATCHED virtual
#define VEHICULES_OVERRIDE override
#else
#define VEHICULES_EDITION_NAMESPACE edition_statique
#define VEHICULES_DISPATCHED
#define VEHICULES_OVERRIDE
#endif
