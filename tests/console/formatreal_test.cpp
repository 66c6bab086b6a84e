// FormatReal: the worked results and the cases grouped by risk (each against
// the slow twin too), agreement with correct rounding where the procedure
// must agree with it, and every binary exponent against the slow twin.
#include "realform/formatreal.h"
#include "support/casename.h"
#include "support/slowformatreal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <utility>

using namespace console;

namespace {

// A value as its bit pattern, so that every sign, payload and subnormal is
// exactly the one meant.
struct RealCase {
  const char* name;
  std::uint64_t bits;
  const char* text;
};

std::uint64_t BitsOf(double value)
{
  return std::bit_cast<std::uint64_t>(value);
}

// The fast formatter and its slow twin must both give the stated text.
class FormatRealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTable, GivesTheText)
{
  const double value = std::bit_cast<double>(GetParam().bits);
  EXPECT_EQ(FormatReal(value).View(), GetParam().text);
  EXPECT_EQ(SlowFormatReal(value), GetParam().text) << "the slow twin";
}

INSTANTIATE_TEST_SUITE_P(
    WorkedResults, FormatRealTable,
    ::testing::Values(
        RealCase{"five", BitsOf(5.0), " 5.0000000000000000E+000"},
        RealCase{"thirty_five", BitsOf(35.0), " 3.5000000000000000E+001"},
        RealCase{"car_tax", BitsOf(260.0), " 2.6000000000000000E+002"},
        RealCase{"utility_tax", BitsOf(275.0), " 2.7500000000000000E+002"},
        RealCase{"near_260_03", BitsOf(260.03), " 2.6002999999999997E+002"},
        RealCase{"near_0_03", BitsOf(0.03), " 2.9999999999999999E-002"},
        RealCase{"tenth", BitsOf(0.1), " 1.0000000000000001E-001"},
        RealCase{"thousandth", BitsOf(0.001), " 1.0000000000000000E-003"},
        RealCase{"half", BitsOf(0.5), " 5.0000000000000000E-001"},
        RealCase{"minus_45", BitsOf(-45.0), "-4.5000000000000000E+001"},
        RealCase{"ten_to_16", BitsOf(1e16), " 1.0000000000000000E+016"},
        RealCase{"two_point_five_e20", BitsOf(2.5e20), " 2.5000000000000000E+020"},
        RealCase{"largest_car_tax", BitsOf(6.442450944e10), " 6.4424509440000000E+010"},
        // Scaled by 10^K, the value lands this close to a tie between two
        // 17-digit decimals that the last digit differs from correct rounding.
        RealCase{"scaled_near_tie", BitsOf(2.1608669363686483), " 2.1608669363686484E+000"}),
    CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Zeros, FormatRealTable,
    ::testing::Values(RealCase{"positive", 0x0000000000000000, " 0.0000000000000000E+000"},
                      RealCase{"negative", 0x8000000000000000, "-0.0000000000000000E+000"}),
    CaseName{});

// The exponent field all ones: no sign for a NaN, whatever its sign bit and
// payload.
INSTANTIATE_TEST_SUITE_P(
    Specials, FormatRealTable,
    ::testing::Values(RealCase{"positive_infinity", 0x7FF0000000000000, "                    +Inf"},
                      RealCase{"negative_infinity", 0xFFF0000000000000, "                    -Inf"},
                      RealCase{"quiet_nan", 0x7FF8000000000000, "                     Nan"},
                      RealCase{"negative_nan", 0xFFF8000000000000, "                     Nan"},
                      RealCase{"signalling_nan", 0x7FF0000000000001, "                     Nan"},
                      RealCase{"nan_all_ones", 0xFFFFFFFFFFFFFFFF, "                     Nan"}),
    CaseName{});

// The ends of the exponent range: the largest Double takes the table's first
// power (K = -306), the smallest subnormal its last (K = 324).
INSTANTIATE_TEST_SUITE_P(
    Subnormals, FormatRealTable,
    ::testing::Values(RealCase{"smallest", 0x0000000000000001, " 4.9406564584124654E-324"},
                      RealCase{"largest", 0x000FFFFFFFFFFFFF, " 2.2250738585072009E-308"},
                      RealCase{"smallest_normal", 0x0010000000000000, " 2.2250738585072014E-308"},
                      RealCase{"largest_double", 0x7FEFFFFFFFFFFFFF, " 1.7976931348623157E+308"}),
    CaseName{});

// Exactly half a unit of the 17th digit dropped: kept when even, raised when
// odd (1234567890123456.25 and .75).
INSTANTIATE_TEST_SUITE_P(
    ExactTies, FormatRealTable,
    ::testing::Values(RealCase{"kept_even", 0x43118B54F22AEB01, " 1.2345678901234562E+015"},
                      RealCase{"raised_odd", 0x43118B54F22AEB03, " 1.2345678901234568E+015"}),
    CaseName{});

// The Doubles nearest 10^-14 and 10^98 lie just below them: their 17 digits
// are all nines, and rounding carries past the first digit.
constexpr std::uint64_t NearestTenToMinus14 = 0x3D06849B86A12B9B; // 9.99999999999999999882e-15
constexpr std::uint64_t NearestTenTo98 = 0x5447688BB5394C25;      // 9.99999999999999999770e+97

INSTANTIATE_TEST_SUITE_P(
    CarriesPastTheFirstDigit, FormatRealTable,
    ::testing::Values(RealCase{"below_ten_to_minus_14", NearestTenToMinus14, " 1.0000000000000000E-014"},
                      RealCase{"below_ten_to_98", NearestTenTo98, " 1.0000000000000000E+098"}),
    CaseName{});

TEST(FormatRealCarry, TheCarryCasesHaveSeventeenNines)
{
  for (const std::uint64_t bits : {NearestTenToMinus14, NearestTenTo98}) {
    char exact[32];
    std::snprintf(exact, sizeof exact, "%.19e", std::bit_cast<double>(bits));
    EXPECT_TRUE(std::string_view{exact}.starts_with("9.9999999999999999")) << exact;
  }
}

// 4 <= |x| < 2^64 is formatted unscaled (K = 0), everything else scaled:
// each edge with its neighbours.
INSTANTIATE_TEST_SUITE_P(
    ScalingEdges, FormatRealTable,
    ::testing::Values(RealCase{"below_four", 0x400FFFFFFFFFFFFF, " 3.9999999999999996E+000"},
                      RealCase{"four", 0x4010000000000000, " 4.0000000000000000E+000"},
                      RealCase{"above_four", 0x4010000000000001, " 4.0000000000000009E+000"},
                      RealCase{"below_two_to_64", 0x43EFFFFFFFFFFFFF, " 1.8446744073709550E+019"},
                      RealCase{"two_to_64", 0x43F0000000000000, " 1.8446744073709552E+019"}),
    CaseName{});

// Unscaled values with more than 17 integer digits drop n - 17 of them, one
// to three; each count at its edge.
INSTANTIATE_TEST_SUITE_P(
    IntegerDigits, FormatRealTable,
    ::testing::Values(RealCase{"seventeen_below_ten_to_17", 0x4376345785D89FFF, " 9.9999999999999984E+016"},
                      RealCase{"eighteen_at_ten_to_17", 0x4376345785D8A000, " 1.0000000000000000E+017"},
                      RealCase{"nineteen_below_ten_to_19", 0x43E158E460913CFF, " 9.9999999999999980E+018"},
                      RealCase{"twenty_at_ten_to_19", 0x43E158E460913D00, " 1.0000000000000000E+019"}),
    CaseName{});

// The correctly rounded 17-digit text of the C library, in the same shape.
std::string CorrectlyRounded(double value)
{
  char text[64];
  std::snprintf(text, sizeof text, "%+.16E", value);
  std::string shaped{text};
  shaped[0] = shaped[0] == '+' ? ' ' : '-';
  const std::size_t e = shaped.find('E');
  std::string exponent = shaped.substr(e + 2);
  if (exponent.size() < 3) {
    exponent = std::string(3 - exponent.size(), '0') + exponent;
  }
  return shaped.substr(0, e + 2) + exponent;
}

// Between 4 and 2^64 no scaling is done, so the digits must be the correctly
// rounded ones for every value.
TEST(FormatRealProperty, AgreesWithCorrectRoundingBetweenFourAndTwoToThe64)
{
  std::mt19937_64 random{20261222};
  std::uniform_int_distribution<int> exponentField{1023 + 2, 1023 + 63};
  for (int i = 0; i < 200'000; ++i) {
    const std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t sign = random() & 1;
    const auto field = static_cast<std::uint64_t>(exponentField(random));
    const double value = std::bit_cast<double>(sign << 63 | field << 52 | fraction);
    ASSERT_EQ(FormatReal(value).View(), CorrectlyRounded(value)) << std::hexfloat << value;
  }
}

// The 17 digits of a text as an integer, and its decimal exponent.
std::pair<std::int64_t, int> Digits(std::string_view text)
{
  std::string digits{text.substr(1, 1)};
  digits += text.substr(3, 16);
  return {std::stoll(digits), std::stoi(std::string{text.substr(20)})};
}

// Elsewhere the scaling may move the 17th digit by one where the value lies
// within about 2^-63 of a tie; it never moves it further.
TEST(FormatRealProperty, WithinOneUnitOfTheLastDigitEverywhere)
{
  std::mt19937_64 random{7};
  for (int i = 0; i < 200'000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || value == 0.0) {
      continue;
    }
    const std::string exact = CorrectlyRounded(value);
    const RealText text = FormatReal(value);
    ASSERT_EQ(text.View().substr(0, 1), exact.substr(0, 1));
    auto [digits, exponent] = Digits(text.View());
    auto [exactDigits, exactExponent] = Digits(exact);
    // Across a power of ten, 9.99...9E+x and 1.00...0E+(x+1) are one unit apart.
    if (exponent == exactExponent + 1) {
      digits *= 10;
    } else if (exactExponent == exponent + 1) {
      exactDigits *= 10;
    }
    ASSERT_LE(std::abs(digits - exactDigits), 1) << std::hexfloat << value;
  }
}

// Every binary exponent, with fractions at both ends and in between, against
// the plain big-integer version of the same procedure.
TEST(FormatRealExhaustive, EveryBinaryExponentAgreesWithTheSlowProcedure)
{
  std::mt19937_64 random{2026};
  constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t field = 0; field <= 2046; ++field) {
    for (const std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, FractionMask, FractionMask >> 1,
                                         random() & FractionMask, random() & FractionMask}) {
      if (field == 0 && fraction == 0) {
        continue;
      }
      const double value = std::bit_cast<double>(field << 52 | fraction);
      ASSERT_EQ(FormatReal(value).View(), SlowFormatReal(value)) << std::hexfloat << value;
    }
  }
}

} // namespace
