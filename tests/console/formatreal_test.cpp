// FormatReal: the worked results, the special values, and agreement with
// correct rounding where the procedure must agree with it.
#include "realform/formatreal.h"
#include "support/casename.h"
#include "support/slowformatreal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct RealCase {
  const char* name;
  double value;
  const char* text;
};

class FormatRealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTable, GivesTheText)
{
  EXPECT_EQ(FormatReal(GetParam().value).View(), GetParam().text);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    WorkedResults, FormatRealTable,
    ::testing::Values(
        RealCase{"zero", 0.0, " 0.0000000000000000E+000"},
        RealCase{"negative_zero", -0.0, "-0.0000000000000000E+000"},
        RealCase{"five", 5.0, " 5.0000000000000000E+000"},
        RealCase{"thirty_five", 35.0, " 3.5000000000000000E+001"},
        RealCase{"car_tax", 260.0, " 2.6000000000000000E+002"},
        RealCase{"utility_tax", 260.0 + 1500 * 0.01, " 2.7500000000000000E+002"},
        RealCase{"near_260_03", 260.0 + 3 * 0.01, " 2.6002999999999997E+002"},
        RealCase{"near_0_03", 3 * 0.01, " 2.9999999999999999E-002"},
        RealCase{"tenth", 0.1, " 1.0000000000000001E-001"},
        RealCase{"thousandth", 0.001, " 1.0000000000000000E-003"},
        RealCase{"half", 0.5, " 5.0000000000000000E-001"},
        RealCase{"minus_45", -45.0, "-4.5000000000000000E+001"},
        RealCase{"ten_to_16", 1e16, " 1.0000000000000000E+016"},
        RealCase{"two_point_five_e20", 2.5e20, " 2.5000000000000000E+020"},
        RealCase{"largest_car_tax", 6.442450944e10, " 6.4424509440000000E+010"},
        RealCase{"tie_kept_even", 1234567890123456.25, " 1.2345678901234562E+015"},
        RealCase{"tie_raised_odd", 1234567890123456.75, " 1.2345678901234568E+015"},
        RealCase{"largest_double", std::numeric_limits<double>::max(), " 1.7976931348623157E+308"},
        RealCase{"smallest_subnormal", std::numeric_limits<double>::denorm_min(), " 4.9406564584124654E-324"},
        RealCase{"largest_subnormal", std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
                 " 2.2250738585072009E-308"},
        RealCase{"smallest_normal", std::numeric_limits<double>::min(), " 2.2250738585072014E-308"},
        // Scaled by 10^K, the value lands this close to a tie between two
        // 17-digit decimals that the last digit differs from correct rounding.
        RealCase{"scaled_near_tie", 2.1608669363686483, " 2.1608669363686484E+000"},
        RealCase{"positive_infinity", Infinity, "                    +Inf"},
        RealCase{"negative_infinity", -Infinity, "                    -Inf"},
        RealCase{"nan", std::numeric_limits<double>::quiet_NaN(), "                     Nan"},
        RealCase{"negative_nan", -std::numeric_limits<double>::quiet_NaN(), "                     Nan"}),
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

} // namespace

namespace {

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

TEST(FormatRealExhaustive, TheScaledNearTieAgreesWithTheSlowProcedure)
{
  EXPECT_EQ(SlowFormatReal(2.1608669363686483), " 2.1608669363686484E+000");
  EXPECT_EQ(SlowFormatReal(1234567890123456.25), " 1.2345678901234562E+015");
}

} // namespace
