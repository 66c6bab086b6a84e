// The decimal digits of an unsigned integer, as every integer the programs
// write (a Longint, a line number in a report) is spelt.
#pragma once

#include <cstddef>
#include <cstdint>

// Enough room for the digits of any 64-bit value.
inline constexpr std::size_t MaxDecimalDigits = 20;

// Writes the digits of `value` backwards so that they end just before `end`,
// and returns where they start: no leading zero, "0" for zero.
constexpr char* WriteDecimalDigits(std::uint64_t value, char* end)
{
  char* start = end;
  do {
    *--start = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return start;
}
