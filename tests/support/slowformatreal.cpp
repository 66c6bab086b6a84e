// The plain formatter; see slowformatreal.h.
#include "support/slowformatreal.h"

#include "support/natural.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// 10^K as P x 2^p with 2^63 <= P < 2^64, P the nearest (half up).
void PowerOfTen(int k, Natural& mantissa, int& exponent)
{
  const Natural two63 = Natural::PowerOfTwo(63);
  const Natural two64 = Natural::PowerOfTwo(64);
  Natural numerator = Natural::PowerOf(10, k >= 0 ? k : 0);
  Natural denominator{1};
  if (k < 0) {
    denominator = Natural::PowerOf(10, -k);
  }
  // Scale numerator/denominator by powers of two until the quotient lies in
  // [2^63, 2^64): first roughly by the bit lengths, then a step at a time.
  const int shift = numerator.BitLength() - denominator.BitLength() - 63;
  if (shift > 0) {
    denominator = denominator * Natural::PowerOfTwo(shift);
  } else {
    numerator = numerator * Natural::PowerOfTwo(-shift);
  }
  exponent = shift;
  for (;;) {
    Natural quotient;
    Natural remainder;
    numerator.DivideBy(denominator, quotient, remainder);
    if (quotient < two63) {
      numerator = numerator * Natural{2};
      --exponent;
    } else if (!(quotient < two64)) {
      denominator = denominator * Natural{2};
      ++exponent;
    } else {
      // Half up: add 1 when 2 x remainder >= denominator.
      if (!(remainder * Natural{2} < denominator)) {
        quotient = quotient + Natural{1};
        if (quotient == two64) {
          quotient = two63;
          ++exponent;
        }
      }
      mantissa = quotient;
      return;
    }
  }
}

} // namespace

std::string SlowFormatReal(double value)
{
  if (std::isnan(value)) {
    return "                     Nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "                    +Inf" : "                    -Inf";
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::string sign = (bits >> 63) != 0 ? "-" : " ";
  if (value == 0.0) {
    return sign + "0.0000000000000000E+000";
  }
  // |x| = f x 2^e, bit 63 of f set.
  std::uint64_t f = bits & ((std::uint64_t{1} << 52) - 1);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  int e = 0;
  if (field == 0) {
    e = -1074;
    while ((f >> 63) == 0) {
      f <<= 1;
      --e;
    }
  } else {
    f = (f | (std::uint64_t{1} << 52)) << 11;
    e = field - 1086;
  }
  // Scaling by 10^-K.
  int bigK = 0;
  Natural scaled{f};
  int scaledExponent = e;
  if (e < -61 || e > 0) {
    const int k = static_cast<int>(std::ceil((-61 - e) * 0.30102999566398120));
    bigK = -450;
    while (bigK < k) {
      bigK += 18;
    }
    // The power of ten is found once per K; finding it is the slow part.
    static std::map<int, std::pair<Natural, int>> powers;
    if (!powers.contains(bigK)) {
      Natural found;
      int foundExponent = 0;
      PowerOfTen(bigK, found, foundExponent);
      powers[bigK] = {found, foundExponent};
    }
    const auto& [mantissa, p] = powers[bigK];
    scaled = (Natural{f} * mantissa + Natural::PowerOfTwo(63)).ShiftedRight(64);
    scaledExponent = e + p + 64;
  }
  // V = scaled / 2^s = scaled x 5^s / 10^s: all its decimal digits.
  const int s = -scaledExponent;
  const std::string all = (scaled * Natural::PowerOf(5, s)).Decimal();
  int n = static_cast<int>(all.size()) - s; // digits of the integer part
  std::string digits = all.substr(0, 17);
  while (digits.size() < 17) {
    digits += '0';
  }
  const std::string dropped = all.size() > 17 ? all.substr(17) : "";
  const bool aboveHalf = !dropped.empty() && (dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos));
  const bool exactlyHalf = !dropped.empty() && dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
  if (aboveHalf || (exactlyHalf && (digits.back() - '0') % 2 == 1)) {
    int at = 16;
    while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9') {
      digits[static_cast<std::size_t>(at--)] = '0';
    }
    if (at < 0) {
      digits = "1" + std::string(16, '0');
      ++n;
    } else {
      ++digits[static_cast<std::size_t>(at)];
    }
  }
  const int x = n - 1 - bigK;
  std::string exponentDigits = std::to_string(x < 0 ? -x : x);
  if (exponentDigits.size() < 3) {
    exponentDigits = std::string(3 - exponentDigits.size(), '0') + exponentDigits;
  }
  return sign + digits.substr(0, 1) + "." + digits.substr(1) + "E" + (x < 0 ? "-" : "+") + exponentDigits;
}
