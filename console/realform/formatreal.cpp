// FormatReal: the text of a Double, its sign, 17 significant digits and its
// decimal exponent, found by scaling with a 64-bit power of ten and exact
// rounding; all arithmetic on digits is in exact integers. NaN, the
// infinities and zero have texts of their own; for any other x:
//
//   1. |x| = f x 2^e, where f is a 64-bit integer with bit 63 set (Decompose).
//   2. When -61 <= e <= 0, which is exactly when 4 <= |x| < 2^64, nothing is
//      scaled: K = 0, f' = f, e' = e (Scale).
//   3. Otherwise K is the smallest 18j - 450 not below
//      k = ceil((-61 - e) x log10 2), the product taken in double precision;
//      with 10^K = P x 2^p, P a 64-bit mantissa (powersoften.h),
//      f' = (f x P + 2^63) / 2^64, the high half of the product rounded half
//      up and not renormalised, and e' = e + p + 64, which is never above 0
//      (Scale).
//   4. V = f' x 2^e' (|x| x 10^K, or |x| itself) is exact; n is the number of
//      decimal digits of its integer part, f' shifted right by -e'
//      (RoundTo17).
//   5. The 17 digits are those of V rounded to 17 significant digits, half to
//      even; a carry past the first digit makes them 1 and 16 zeros, and n
//      one more (RoundTo17).
//   6. The decimal exponent is X = n - 1 - K (FormatReal).
//
// Nothing here can fail: every Double has its text.
#include "realform/formatreal.h"

#include "realform/decimaldigits.h"
#include "realform/powersoften.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace console {

namespace {

__extension__ typedef unsigned __int128 uint128; // exact products of 64-bit numbers

constexpr int SignificantDigits = 17;
constexpr std::uint64_t TenTo16 = 10'000'000'000'000'000ULL;
constexpr std::uint64_t TenTo17 = 100'000'000'000'000'000ULL;

constexpr std::array<std::uint64_t, 20> PowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t value = 1;
  for (std::uint64_t& power : powers) {
    power = value;
    value *= 10;
  }
  return powers;
}();

// 10^power for power in [0, 19].
std::uint64_t TenToThe(int power)
{
  assert(power >= 0 && power < static_cast<int>(PowersOfTen.size()));
  return PowersOfTen[static_cast<std::size_t>(power)];
}

// The number of decimal digits of a non-zero value of `bitLength` bits
// (1 to 64): estimated from the bit length (1233 / 4096 is just below
// log10 2, so the estimate is the count or one less), then corrected by one
// compare.
int DigitCount(std::uint64_t value, int bitLength)
{
  assert(bitLength >= 1 && bitLength <= 64);
  const int estimate = (bitLength * 1233) >> 12;
  return estimate + (estimate < 20 && value >= TenToThe(estimate) ? 1 : 0);
}

// The smallest integer not below x, for |x| well within the range of int.
constexpr int Ceiling(double x)
{
  const int truncated = static_cast<int>(x);
  return truncated + (static_cast<double>(truncated) < x ? 1 : 0);
}

// Binary exponents e of step 1 run from -1137 (the smallest subnormal) to 960
// (the largest Double).
constexpr int SmallestE = -1137;
constexpr int LargestE = 960;

// K for each e outside [-61, 0]: k = ceil((-61 - e) x log10 2), the product
// in double precision, then K, the smallest 18j - 450 not below k. Worked out
// once, at compile time, by the same double arithmetic.
constexpr std::array<std::int16_t, LargestE - SmallestE + 1> ScalingOfExponent = [] {
  std::array<std::int16_t, LargestE - SmallestE + 1> scaling{};
  for (int e = SmallestE; e <= LargestE; ++e) {
    const int k = Ceiling((-61 - e) * 0.30102999566398120);
    const int j = (k + powersoften::Offset + powersoften::Step - 1) / powersoften::Step;
    scaling[static_cast<std::size_t>(e - SmallestE)] = static_cast<std::int16_t>(powersoften::Step * j - powersoften::Offset);
  }
  return scaling;
}();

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

// Steps 2 and 3: f', e' and K, so that V = f' x 2^e' = |x| x 10^K.
struct Scaled {
  std::uint64_t f;
  int e;
  int K;
};

Scaled Scale(Binary x)
{
  if (x.e >= -61 && x.e <= 0) {
    return {x.f, x.e, 0};
  }
  assert(x.e >= SmallestE && x.e <= LargestE);
  const int K = ScalingOfExponent[static_cast<std::size_t>(x.e - SmallestE)];
  const powersoften::PowerOfTen power = powersoften::Power(K);
  const uint128 product = uint128{x.f} * power.mantissa + (uint128{1} << 63);
  return {static_cast<std::uint64_t>(product >> 64), x.e + power.exponent + 64, K};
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
  // f' has 63 or 64 bits (the scaling does not renormalise it).
  const int bitLength = 63 + static_cast<int>(v.f >> 63) - shift;
  int n = DigitCount(v.f >> shift, bitLength);
  std::uint64_t kept = 0;
  if (n <= SignificantDigits) {
    // V x 10^(17-n) = f' x 10^(17-n) / 2^shift. The product has two 64-bit
    // halves; since shift < 64 the quotient and the remainder each take
    // their bits from at most those two, without 128-bit shifts. And V has
    // fraction bits: V < 10^17 < 2^57 while f' >= 2^62, so shift >= 6, and
    // both 64 - shift and the half unit 2^(shift - 1) are in range.
    assert(shift >= 6);
    const uint128 product = uint128{v.f} * TenToThe(SignificantDigits - n);
    const auto low = static_cast<std::uint64_t>(product);
    const auto high = static_cast<std::uint64_t>(product >> 64);
    kept = (low >> shift) | (high << (64 - shift));
    const std::uint64_t remainder = low & ((std::uint64_t{1} << shift) - 1);
    kept += RoundsUp(remainder, std::uint64_t{1} << (shift - 1), kept) ? 1U : 0U;
  } else {
    // V / 10^d with d = n - 17 in 1..3 (I < 2^64 has at most 20 digits): the
    // quotient is that of the integer part I alone; the remainder
    // f' - q x 10^d x 2^shift is exact, and with at least 18 integer digits V
    // has so few fraction bits that all fits 64.
    assert(n - SignificantDigits >= 1 && n - SignificantDigits <= 3);
    const std::uint64_t integerPart = v.f >> shift;
    const std::uint64_t scale = TenToThe(n - SignificantDigits);
    switch (n - SignificantDigits) {
    case 1: kept = integerPart / 10; break;
    case 2: kept = integerPart / 100; break;
    default: kept = integerPart / 1000; break;
    }
    const std::uint64_t divisor = scale << shift;
    const std::uint64_t remainder = v.f - kept * divisor;
    kept += RoundsUp(uint128{remainder} * 2, divisor, kept) ? 1U : 0U;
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

// Eight digits of `value` (below 10^8) at `out`: split into halves, then
// pairs, so that the divisions do not wait on one another.
[[gnu::always_inline]] inline void WriteEightDigits(char* out, std::uint32_t value)
{
  const std::uint32_t high = value / 10'000;
  const std::uint32_t low = value % 10'000;
  WritePair(out, high / 100);
  WritePair(out + 2, high % 100);
  WritePair(out + 4, low / 100);
  WritePair(out + 6, low % 100);
}

void WriteDigitsAndExponent(RealText& text, std::uint64_t digits, int exponent)
{
  std::array<char, RealText::Length>& out = text.Chars();
  // out[0] sign, out[1] first digit, out[2] '.', out[3..18] 16 digits.
  const std::uint64_t last16 = digits % TenTo16;
  WriteEightDigits(out.data() + 3, static_cast<std::uint32_t>(last16 / 100'000'000));
  WriteEightDigits(out.data() + 11, static_cast<std::uint32_t>(last16 % 100'000'000));
  out[1] = static_cast<char>('0' + digits / TenTo16);
  out[2] = '.';
  out[19] = 'E';
  out[20] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent); // at most 324
  out[21] = static_cast<char>('0' + magnitude / 100);
  WritePair(out.data() + 22, magnitude % 100);
}

} // namespace

RealText FormatReal(double value)
{
  RealText text;
  // The builtin behind std::bit_cast, which the WebAssembly toolchain's
  // standard library does not have yet.
  const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
  const bool negative = (bits >> 63) != 0;
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    const bool nan = (bits & ((std::uint64_t{1} << 52) - 1)) != 0;
    Place(text, nan        ? "                     Nan"
                : negative ? "                    -Inf"
                           : "                    +Inf");
    return text;
  }
  text.Chars()[0] = negative ? '-' : ' ';
  if ((bits << 1) == 0) {
    WriteDigitsAndExponent(text, 0, 0);
    return text;
  }
  const Scaled scaled = Scale(Decompose(bits));
  const Digits digits = RoundTo17(scaled);
  WriteDigitsAndExponent(text, digits.value, digits.n - 1 - scaled.K); // step 6: X = n - 1 - K
  return text;
}

} // namespace console
