// The decimal digits of an unsigned integer, as every integer the programs
// write (a Longint, a line number in a report, a real's digits) is spelt.
// Digits go two at a time, from a table of pairs.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>

namespace console {

// Enough room for the digits of any 64-bit value.
inline constexpr std::size_t MaxDecimalDigits = 20;

// "00" to "99".
inline constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The two digits of `pair` (below 100) at `out`, copied as one.
constexpr void WritePair(char* out, std::size_t pair)
{
  std::copy_n(DigitPairs.begin() + 2 * pair, 2, out);
}

// Writes the digits of `value` backwards so that they end just before `end`,
// and returns where they start: no leading zero, "0" for zero. Values that
// fit 32 bits take 32-bit divisions.
template <std::unsigned_integral Unsigned>
constexpr char* WriteDecimalDigits(Unsigned value, char* end)
{
  char* start = end;
  while (value >= 100) {
    start -= 2;
    WritePair(start, static_cast<std::size_t>(value % 100));
    value /= 100;
  }
  if (value >= 10) {
    start -= 2;
    WritePair(start, static_cast<std::size_t>(value));
  } else {
    *--start = static_cast<char>('0' + value);
  }
  return start;
}

} // namespace console
