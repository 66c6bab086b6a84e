// The numeric types of the system: Longint, a 32-bit signed integer, and the
// IEEE 754 reals Single (binary32) and Double (binary64).
#pragma once

#include <cstdint>

namespace console {

using Longint = std::int32_t;
using Single = float;
using Double = double;

static_assert(sizeof(Single) == 4 && sizeof(Double) == 8, "binary32 and binary64 reals");

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::Double;
using console::Longint;
using console::Single;
