// FormatReal: the digits of a Double by scaling with a 64-bit power of ten and
// exact rounding to 17 significant digits. Each step below is a step of the
// procedure; all arithmetic on digits is in exact integers.
#include "console/formatreal.h"

#include "console/powersoften.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 uint128; // exact products of 64-bit numbers

constexpr int SignificantDigits = 17;
constexpr std::uint64_t TenTo16 = 10'000'000'000'000'000ULL;
constexpr std::uint64_t TenTo17 = 100'000'000'000'000'000ULL;

constexpr std::uint64_t TenToThe(int power)
{
  std::uint64_t value = 1;
  for (int i = 0; i < power; ++i) {
    value *= 10;
  }
  return value;
}

int DecimalDigits(std::uint64_t value)
{
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// Step 1: |x| = f x 2^e with bit 63 of f set.
struct Binary {
  std::uint64_t f;
  int e;
};

Binary Decompose(std::uint64_t bits)
{
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  if (field == 0) {
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, -1074 - shift};
  }
  return {(fraction | (std::uint64_t{1} << 52)) << 11, field - 1086};
}

// Steps 2 and 3: V = f' x 2^e' = |x| x 10^-K, close enough to give 17 digits.
struct Scaled {
  std::uint64_t f;
  int e;
  int k;
};

Scaled Scale(Binary x)
{
  if (x.e >= -61 && x.e <= 0) {
    return {x.f, x.e, 0};
  }
  const int k = static_cast<int>(std::ceil((-61 - x.e) * 0.30102999566398120));
  const int bigK = powersoften::Step * ((k + powersoften::Offset + powersoften::Step - 1) / powersoften::Step) -
                   powersoften::Offset;
  const powersoften::PowerOfTen power = powersoften::Power(bigK);
  const uint128 product = uint128{x.f} * power.mantissa + (uint128{1} << 63);
  return {static_cast<std::uint64_t>(product >> 64), x.e + power.exponent + 64, bigK};
}

// Steps 4 and 5: the 17 digits of V rounded half to even, as an integer in
// [10^16, 10^17), and n, the number of digits of V's integer part.
struct Digits {
  std::uint64_t value;
  int n;
};

bool RoundsUp(uint128 remainder, uint128 half, std::uint64_t kept)
{
  return remainder > half || (remainder == half && (kept & 1) != 0);
}

Digits RoundTo17(Scaled v)
{
  const int shift = -v.e; // V = f' / 2^shift
  assert(shift >= 0 && shift < 64);
  int n = DecimalDigits(v.f >> shift);
  std::uint64_t kept = 0;
  if (n <= SignificantDigits) {
    // V x 10^(17-n) = f' x 10^(17-n) / 2^shift
    const uint128 product = uint128{v.f} * TenToThe(SignificantDigits - n);
    kept = static_cast<std::uint64_t>(product >> shift);
    if (shift > 0) {
      const uint128 remainder = product & ((uint128{1} << shift) - 1);
      kept += RoundsUp(remainder, uint128{1} << (shift - 1), kept) ? 1U : 0U;
    }
  } else {
    // V / 10^(n-17) = f' / (2^shift x 10^(n-17))
    const uint128 divisor = uint128{TenToThe(n - SignificantDigits)} << shift;
    kept = static_cast<std::uint64_t>(v.f / divisor);
    const uint128 remainder = v.f % divisor;
    kept += RoundsUp(2 * remainder, divisor, kept) ? 1U : 0U;
  }
  if (kept == TenTo17) {
    kept = TenTo16;
    ++n;
  }
  return {kept, n};
}

void Place(RealText& text, const char* chars)
{
  std::memcpy(text.Chars().data(), chars, RealText::Length);
}

void WriteDigitsAndExponent(RealText& text, std::uint64_t digits, int exponent)
{
  std::array<char, RealText::Length>& out = text.Chars();
  // out[0] sign, out[1] first digit, out[2] '.', out[3..18] 16 digits.
  for (int position = 18; position >= 3; --position) {
    out[static_cast<std::size_t>(position)] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  out[1] = static_cast<char>('0' + digits);
  out[2] = '.';
  out[19] = 'E';
  out[20] = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  for (std::size_t position = 23; position >= 21; --position) {
    out[position] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
}

} // namespace

RealText FormatReal(double value)
{
  RealText text;
  if (std::isnan(value)) {
    Place(text, "                     Nan");
    return text;
  }
  if (std::isinf(value)) {
    Place(text, value > 0 ? "                    +Inf" : "                    -Inf");
    return text;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  text.Chars()[0] = (bits >> 63) != 0 ? '-' : ' ';
  if (value == 0.0) {
    WriteDigitsAndExponent(text, 0, 0);
    return text;
  }
  const Scaled scaled = Scale(Decompose(bits));
  const Digits digits = RoundTo17(scaled);
  WriteDigitsAndExponent(text, digits.value, digits.n - 1 - scaled.k); // step 6: X = n - 1 - K
  return text;
}
