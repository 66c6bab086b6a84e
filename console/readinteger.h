// Integer entries: ReadIntegerLine, and the number syntax of its token.
//
// Bytes up to 32 (blanks and control bytes, line ends included) before the
// token are passed over, the token is cut at 255 bytes, the rest of the line is
// discarded. A malformed token leaves the destination as it was and raises
// "Invalid input" (IOCheck); the end of input yields 0 with no error.
#pragma once

#include "console/types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// Reads one integer entry; `destination` receives the low 32 bits.
[[gnu::noinline]] void ReadIntegerLine(Longint& destination);

// The 64-bit value of a token: a sign, a base prefix ($ x X 0x 0X for 16, %
// for 2, & for 8) and digits. Empty when the token is malformed.
std::optional<std::int64_t> ParseIntegerToken(std::string_view text);

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::ReadIntegerLine;
