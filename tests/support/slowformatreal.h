// The real formatter's procedure written out plainly with big integers: the
// power of ten found by exact division, the scaled value expanded into all of
// its decimal digits, the rounding done on the digit string. Slow, and
// independent of the table and the 128-bit arithmetic of FormatReal.
#pragma once

#include <string>

std::string SlowFormatReal(double value);
