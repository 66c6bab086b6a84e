// The bytes that end a line or the input, as the reads see them.
#pragma once

namespace console::detail {

namespace controlbyte {
inline constexpr char CR = 13;
inline constexpr char LF = 10;
inline constexpr char CtrlZ = 26; // marks the end of input; never consumed
} // namespace controlbyte

} // namespace console::detail
