// What the WebAssembly symbol lookup (symbols_wasm.cpp) tells the raise
// beyond the report's lookups.
#pragma once

#include "failure/stepsite.h"

namespace console {

// Whether the code at `address` is one of the system's own routines as far
// as the running module tells: by its line table where that is the running
// code's, else by the name section, where the console's and the runtime's
// routines have names of their own; false where neither tells. The raise
// takes the failure address from it (raise_wasm.cpp).
bool IsOwnCode(CodeAddress address);

} // namespace console
