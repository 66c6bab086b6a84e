// A plain, slow natural number of any size, for checking exact arithmetic:
// the tables and the real formatter are verified against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Natural {
public:
  Natural() = default;
  explicit Natural(std::uint64_t value);

  static Natural PowerOfTwo(int n);
  static Natural PowerOf(std::uint32_t base, int n);

  friend Natural operator+(const Natural& a, const Natural& b);
  friend Natural operator*(const Natural& a, const Natural& b);
  // a - b, for a >= b.
  friend Natural operator-(const Natural& a, const Natural& b);
  friend bool operator<(const Natural& a, const Natural& b);
  friend bool operator==(const Natural& a, const Natural& b);

  Natural ShiftedRight(int bits) const;
  int BitLength() const;
  // The quotient and remainder by a non-zero divisor, bit by bit.
  void DivideBy(const Natural& divisor, Natural& quotient, Natural& remainder) const;
  std::string Decimal() const;

private:
  void Trim();
  bool Bit(int index) const;

  std::vector<std::uint32_t> limbs_; // least significant first, no leading zero limb
};

// |a - b|
Natural Distance(const Natural& a, const Natural& b);
