// The table of powers of ten, recomputed by a slow and plain big-integer
// check: each mantissa must be the 64-bit one nearest to 10^K.
#include "console/powersoften.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A plain arbitrary-size natural number, least significant 32 bits first.
class Natural {
public:
  explicit Natural(std::uint64_t value) : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)} {}

  static Natural PowerOfTen(int n)
  {
    Natural value{1};
    for (int i = 0; i < n; ++i) {
      value = value * Natural{10};
    }
    return value;
  }
  static Natural PowerOfTwo(int n)
  {
    Natural value{1};
    for (int i = 0; i < n; ++i) {
      value = value * Natural{2};
    }
    return value;
  }

  friend Natural operator*(const Natural& a, const Natural& b)
  {
    Natural product{0};
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        const std::uint64_t sum = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
        product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    return product;
  }
  // |a - b|
  friend Natural Distance(const Natural& a, const Natural& b)
  {
    const bool aLarger = !(a < b);
    const Natural& big = aLarger ? a : b;
    const Natural& small = aLarger ? b : a;
    Natural difference = big;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
      const std::int64_t part =
          std::int64_t{difference.limbs_[i]} - (i < small.limbs_.size() ? small.limbs_[i] : 0) - borrow;
      borrow = part < 0 ? 1 : 0;
      difference.limbs_[i] = static_cast<std::uint32_t>(part + (borrow << 32));
    }
    return difference;
  }
  friend bool operator<(const Natural& a, const Natural& b)
  {
    const std::size_t size = std::max(a.limbs_.size(), b.limbs_.size());
    for (std::size_t i = size; i-- > 0;) {
      const std::uint32_t x = i < a.limbs_.size() ? a.limbs_[i] : 0;
      const std::uint32_t y = i < b.limbs_.size() ? b.limbs_[i] : 0;
      if (x != y) {
        return x < y;
      }
    }
    return false;
  }

private:
  std::vector<std::uint32_t> limbs_;
};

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
      const Natural exact = Natural::PowerOfTen(k) * Natural::PowerOfTwo(63);
      const Natural approximation = mantissa * Natural::PowerOfTwo(shift);
      EXPECT_FALSE(Natural::PowerOfTwo(shift) < Distance(exact, approximation) * Natural{2});
    } else {
      // 10^K = P x 2^p, p < 0: 2 |2^-p - P 10^-K| <= 10^-K.
      const Natural tenToMinusK = Natural::PowerOfTen(-k);
      const Natural distance = Distance(Natural::PowerOfTwo(-power.exponent), mantissa * tenToMinusK);
      EXPECT_FALSE(tenToMinusK < distance * Natural{2});
    }
  }
}

TEST(PowersOfTen, SmallPowersAreExact)
{
  EXPECT_EQ(powersoften::Power(0).mantissa, std::uint64_t{1} << 63);
  EXPECT_EQ(powersoften::Power(0).exponent, -63);
  EXPECT_EQ(powersoften::Power(18).mantissa, 1'000'000'000'000'000'000ULL << 4);
}

} // namespace
