// FormatReal: the fixed 24-character text in which a Double is written.
//
// A sign (blank or "-"), one digit, ".", 16 digits, "E", the exponent's sign
// and at least three exponent digits; "Nan", "+Inf" and "-Inf" right-aligned.
// The digits come from a fixed procedure (scaling by a power of ten kept to 64
// bits, then exact rounding to 17 digits), not from the C library.
#pragma once

#include <array>
#include <string_view>

namespace console {

class RealText {
public:
  static constexpr std::size_t Length = 24;
  std::string_view View() const { return {chars_.data(), Length}; }
  std::array<char, Length>& Chars() { return chars_; }

private:
  std::array<char, Length> chars_{};
};

RealText FormatReal(double value);

} // namespace console
