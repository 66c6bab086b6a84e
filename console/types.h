// The numeric types of the system: Longint, a 32-bit signed integer, and the
// IEEE 754 reals Single (binary32) and Double (binary64).
#pragma once

#include <cstdint>

using Longint = std::int32_t;
using Single = float;
using Double = double;

static_assert(sizeof(Single) == 4 && sizeof(Double) == 8, "binary32 and binary64 reals");
