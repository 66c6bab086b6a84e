// The plain natural number; see natural.h. Every operation is the schoolbook
// one, written for clarity, not speed.
#include "support/natural.h"

Natural::Natural(std::uint64_t value)
{
  // The low half goes first; Trim then drops zero high limbs, so 5 keeps one limb and 0 keeps
  // none.
  limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim();
}

// Gives each number a single form, with zero as the empty vector. Equality, the size test in
// operator< and Decimal's loop rely on it, so each operation that builds limbs must end with it.
void Natural::Trim()
{
  while (!limbs_.empty() && limbs_.back() == 0) {
    limbs_.pop_back();
  }
}

Natural Natural::PowerOfTwo(int n)
{
  return PowerOf(2, n);
}

Natural Natural::PowerOf(std::uint32_t base, int n)
{
  Natural value{1};
  for (int i = 0; i < n; ++i) {
    value = value * Natural{base};
  }
  return value;
}

Natural operator+(const Natural& a, const Natural& b)
{
  Natural sum;
  // One limb more than the longer operand, to take the last carry.
  sum.limbs_.resize(std::max(a.limbs_.size(), b.limbs_.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < sum.limbs_.size(); ++i) {
    const std::uint64_t x = i < a.limbs_.size() ? a.limbs_[i] : 0;
    const std::uint64_t y = i < b.limbs_.size() ? b.limbs_[i] : 0;
    const std::uint64_t total = x + y + carry;
    sum.limbs_[i] = static_cast<std::uint32_t>(total);
    carry = total >> 32;
  }
  sum.Trim();
  return sum;
}

Natural operator*(const Natural& a, const Natural& b)
{
  Natural product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // Cannot overflow: the largest product plus the two largest 32-bit addends is exactly 2^64 -
      // 1.
      const std::uint64_t total = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
      product.limbs_[i + j] = static_cast<std::uint32_t>(total);
      carry = total >> 32;
    }
    // Earlier rows have not reached this limb, so the carry is stored, not added.
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.Trim();
  return product;
}

Natural operator-(const Natural& a, const Natural& b)
{
  Natural difference = a;
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
    // Signed, so that a shortfall shows as a negative part. For 2^32 - 1 the low limb is 0 - 1 =
    // -1, which becomes 0xFFFFFFFF with a borrow, and the high limb is 1 - 0 - 1 = 0.
    const std::int64_t part = std::int64_t{difference.limbs_[i]} - (i < b.limbs_.size() ? b.limbs_[i] : 0) - borrow;
    borrow = part < 0 ? 1 : 0;
    difference.limbs_[i] = static_cast<std::uint32_t>(part + (borrow << 32));
  }
  difference.Trim();
  return difference;
}

bool operator<(const Natural& a, const Natural& b)
{
  if (a.limbs_.size() != b.limbs_.size()) {
    return a.limbs_.size() < b.limbs_.size();
  }
  // Equal sizes are compared from the most significant limb down, hence the reverse iterators.
  return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
}

bool operator==(const Natural& a, const Natural& b)
{
  return a.limbs_ == b.limbs_;
}

Natural Distance(const Natural& a, const Natural& b)
{
  return a < b ? b - a : a - b;
}

bool Natural::Bit(int index) const
{
  const auto limb = static_cast<std::size_t>(index / 32);
  // Bits past the top limb read as 0.
  return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1U) != 0;
}

int Natural::BitLength() const
{
  int length = static_cast<int>(limbs_.size()) * 32;
  while (length > 0 && !Bit(length - 1)) {
    --length;
  }
  return length;
}

// Rebuilds the number from its top bit down to bit `bits`, doubling and adding: 13 (1101) shifted
// by 2 takes 1, then 1, giving 3. A shift past the top bit gives zero.
Natural Natural::ShiftedRight(int bits) const
{
  Natural result;
  for (int index = BitLength() - 1; index >= bits; --index) {
    result = result + result + Natural{Bit(index) ? 1U : 0U};
  }
  return result;
}

// Long division in binary: 13 by 3 takes bits 1, 1, 0, 1 and ends with quotient 4, remainder 1.
// Both results are cleared first, so neither may be this number or the divisor.
void Natural::DivideBy(const Natural& divisor, Natural& quotient, Natural& remainder) const
{
  quotient = Natural{};
  remainder = Natural{};
  for (int index = BitLength() - 1; index >= 0; --index) {
    remainder = remainder + remainder + Natural{Bit(index) ? 1U : 0U};
    quotient = quotient + quotient;
    // One subtraction is enough: the remainder was below the divisor, so doubled plus a bit it
    // stays below twice the divisor.
    if (!(remainder < divisor)) {
      remainder = remainder - divisor;
      quotient = quotient + Natural{1};
    }
  }
}

std::string Natural::Decimal() const
{
  // Short division by ten, limb by limb, from the most significant end.
  std::string digits;
  std::vector<std::uint32_t> rest = limbs_;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | rest[i];
      // Fits in 32 bits, because the remainder carried in is below 10.
      rest[i] = static_cast<std::uint32_t>(part / 10);
      remainder = part % 10;
    }
    // The digits come out lowest first, so each goes in front.
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    while (!rest.empty() && rest.back() == 0) {
      rest.pop_back();
    }
  }
  return digits.empty() ? "0" : digits;
}
