// The table of powers of ten, recomputed by a slow and plain big-integer
// check: each mantissa must be the 64-bit one nearest to 10^K.
#include "realform/powersoften.h"
#include "support/natural.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

using namespace console;

namespace {

TEST(PowersOfTen, EachMantissaIsTheNearestToItsPower)
{
  for (int k = powersoften::FirstK; k <= powersoften::LastK; k += powersoften::Step) {
    const powersoften::PowerOfTen power = powersoften::Power(k);
    SCOPED_TRACE(k);
    ASSERT_GE(power.mantissa, std::uint64_t{1} << 63);
    const Natural mantissa{power.mantissa};
    if (k >= 0) {
      // 10^K = P x 2^p within half of 2^p, that is 2 |10^K - P 2^p| <= 2^p.
      ASSERT_GE(power.exponent, -63);
      const int shift = power.exponent + 63; // work in units of 2^-63
      const Natural exact = Natural::PowerOf(10, k) * Natural::PowerOfTwo(63);
      const Natural approximation = mantissa * Natural::PowerOfTwo(shift);
      EXPECT_FALSE(Natural::PowerOfTwo(shift) < Distance(exact, approximation) * Natural{2});
    } else {
      // 10^K = P x 2^p, p < 0: 2 |2^-p - P 10^-K| <= 10^-K.
      const Natural tenToMinusK = Natural::PowerOf(10, -k);
      const Natural distance = Distance(Natural::PowerOfTwo(-power.exponent), mantissa * tenToMinusK);
      EXPECT_FALSE(tenToMinusK < distance * Natural{2});
    }
  }
}

// K for the binary exponent e of a value outside [4, 2^64), as the formatter
// states it: k = ceil((-61 - e) x log10 2), K the smallest 18j - 450 not
// below k.
int KFor(int e)
{
  const int k = static_cast<int>(std::ceil((-61 - e) * 0.30102999566398120));
  int K = -450;
  while (K < k) {
    K += 18;
  }
  return K;
}

// The table's first power is the one the largest Double (e = 960) needs, its
// last the one the smallest subnormal (e = -1137) needs: no Double falls
// outside it, and no entry is wasted.
TEST(PowersOfTen, TheTableSpansTheDoubles)
{
  EXPECT_EQ(KFor(960), powersoften::FirstK);
  EXPECT_EQ(KFor(-1137), powersoften::LastK);
}

TEST(PowersOfTen, SmallPowersAreExact)
{
  EXPECT_EQ(powersoften::Power(0).mantissa, std::uint64_t{1} << 63);
  EXPECT_EQ(powersoften::Power(0).exponent, -63);
  EXPECT_EQ(powersoften::Power(18).mantissa, 1'000'000'000'000'000'000ULL << 4);
}

} // namespace
