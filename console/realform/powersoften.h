// The powers of ten by which FormatReal scales a Double: 10^K for every K of
// the form 18j - 450 that a Double can need (-306 to 324), each rounded to the
// nearest 64-bit mantissa P x 2^p with 2^63 <= P < 2^64.
//
// The table is computed here, at compile time, from exact integers.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace console {

namespace powersoften {

struct PowerOfTen {
  std::uint64_t mantissa; // P
  int exponent;           // p
};

inline constexpr int Step = 18;
inline constexpr int Offset = 450;
inline constexpr int FirstK = -306;
inline constexpr int LastK = 324;
inline constexpr std::size_t Count = (LastK - FirstK) / Step + 1;

namespace detail {

// A non-negative integer of up to 40 x 32 bits, enough for 10^324 x 2^64.
struct BigInteger {
  static constexpr std::size_t Limbs = 40;
  std::array<std::uint32_t, Limbs> limb{}; // least significant first

  constexpr void MultiplyBy(std::uint32_t factor)
  {
    std::uint64_t carry = 0;
    for (std::uint32_t& part : limb) {
      const std::uint64_t product = std::uint64_t{part} * factor + carry;
      part = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  constexpr void Double() { MultiplyBy(2); }
  constexpr int BitLength() const
  {
    for (std::size_t i = Limbs; i-- > 0;) {
      if (limb[i] != 0) {
        return static_cast<int>(i * 32 + std::bit_width(limb[i]));
      }
    }
    return 0;
  }
  constexpr bool Bit(int index) const
  {
    return ((limb[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1U) != 0;
  }
  constexpr void SetBit(int index) { limb[static_cast<std::size_t>(index / 32)] |= 1U << (index % 32); }
  constexpr bool AtLeast(const BigInteger& other) const
  {
    for (std::size_t i = Limbs; i-- > 0;) {
      if (limb[i] != other.limb[i]) {
        return limb[i] > other.limb[i];
      }
    }
    return true;
  }
  constexpr void Subtract(const BigInteger& other)
  {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
      std::int64_t difference = std::int64_t{limb[i]} - other.limb[i] - borrow;
      borrow = difference < 0 ? 1 : 0;
      limb[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
  }
};

// A mantissa of 64 bits plus the bit below it, rounded half up; a carry out
// of 64 bits is taken into the exponent.
constexpr PowerOfTen Rounded(std::uint64_t top, bool roundBit, int exponent)
{
  if (roundBit) {
    ++top;
    if (top == 0) {
      return {std::uint64_t{1} << 63, exponent + 1};
    }
  }
  return {top, exponent};
}

// 10^K, K >= 0, from the integer `value` = 10^K: its top 64 bits, rounded.
constexpr PowerOfTen PositivePower(const BigInteger& value)
{
  const int length = value.BitLength();
  std::uint64_t top = 0;
  for (int bit = length - 1; bit >= length - 64; --bit) {
    top = (top << 1) | (bit >= 0 && value.Bit(bit) ? 1U : 0U);
  }
  const bool roundBit = length > 64 && value.Bit(length - 65);
  return Rounded(top, roundBit, length - 64);
}

// 10^K, K < 0, from `divisor` = 10^-K: P = 2^m / 10^-K rounded, with
// m = bitlength(10^-K) + 63 so that P has 64 bits; found by long division,
// one quotient bit at a time.
constexpr PowerOfTen NegativePower(const BigInteger& divisor)
{
  const int length = divisor.BitLength();
  BigInteger remainder; // 2^(length-1) < divisor: the first partial remainder
  remainder.SetBit(length - 1);
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder.Double();
    quotient <<= 1;
    if (remainder.AtLeast(divisor)) {
      remainder.Subtract(divisor);
      quotient |= 1U;
    }
  }
  remainder.Double(); // half a unit: round up when 2 x remainder >= divisor
  return Rounded(quotient, remainder.AtLeast(divisor), -(length + 63));
}

// The table's index of 10^K; K must be of the form 18j - 450 within
// [FirstK, LastK].
constexpr std::size_t IndexOf(int K)
{
  assert(K >= FirstK && K <= LastK && (K - FirstK) % Step == 0);
  return static_cast<std::size_t>((K - FirstK) / Step);
}

// Walks 10^0, 10^18, 10^36, ... once: each gives the entry for +18j and the
// one for -18j.
constexpr std::array<PowerOfTen, Count> MakeTable()
{
  std::array<PowerOfTen, Count> table{};
  BigInteger power;
  power.limb[0] = 1;
  for (int K = 0; K <= LastK; K += Step) {
    table[IndexOf(K)] = PositivePower(power);
    if (K > 0 && -K >= FirstK) {
      table[IndexOf(-K)] = NegativePower(power);
    }
    power.MultiplyBy(1'000'000'000); // 10^18 in two steps
    power.MultiplyBy(1'000'000'000);
  }
  return table;
}

} // namespace detail

inline constexpr std::array<PowerOfTen, Count> Table = detail::MakeTable();

// 10^K for K = 18j - 450 within [FirstK, LastK].
constexpr PowerOfTen Power(int K)
{
  return Table[detail::IndexOf(K)];
}

} // namespace powersoften

} // namespace console
