// The bytes that end a line or the input, as the reads see them and the
// writes produce them.
#pragma once

#include <string_view>

namespace controlbyte {
inline constexpr char CR = 13;
inline constexpr char LF = 10;
inline constexpr char CtrlZ = 26; // marks the end of input; never consumed
// Every line written ends with CR LF, on a console, a file or a pipe.
inline constexpr std::string_view LineEnd{"\r\n"};
} // namespace controlbyte
