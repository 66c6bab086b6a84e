// The pending input/output error code of the console.
//
// 0 means no error. The console operations set it when a step fails; only the
// check that follows every step (IOCheck) reads it and sets it back to 0.
#pragma once

#include "codes/runtimecodes.h"

#include <cstdint>

namespace console {

// Constant-initialised where it is defined (constinit), whatever the platform.
extern std::uint16_t InOutRes; // NOLINT(bugprone-dynamic-static-initializers)

} // namespace console
