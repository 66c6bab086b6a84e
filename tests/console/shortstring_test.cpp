// ShortString: every length in place and held keeps its bytes, truncated to
// 255; a text moves from place to block and back over one object; copies are
// their own; a text assigned from the object's own bytes survives.
#include "console/shortstring.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Distinct bytes, so that a byte out of place shows.
std::string TextOf(std::size_t length)
{
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text.push_back(static_cast<char>('A' + i % 26 + (i / 26) % 2 * 32));
  }
  return text;
}

struct LengthCase {
  const char* name;
  std::size_t length;
};

class ShortStringLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ShortStringLengths, KeepsTheFirst255Bytes)
{
  const std::string text = TextOf(GetParam().length);
  const std::string kept = text.substr(0, ShortString::Capacity);
  ShortString constructed{text};
  EXPECT_EQ(constructed.View(), kept);
  ShortString assigned;
  assigned.Assign(text);
  EXPECT_EQ(assigned.View(), kept);
}

// After each of these lengths, over one object, every other one.
TEST_P(ShortStringLengths, EveryLengthAfterAnother)
{
  for (const std::size_t before : std::vector<std::size_t>{0, 1, 7, 15, 16, 40, 255}) {
    ShortString text{TextOf(before)};
    text.Assign(TextOf(GetParam().length));
    EXPECT_EQ(text.View(), TextOf(GetParam().length).substr(0, ShortString::Capacity)) << "after " << before;
  }
}

TEST_P(ShortStringLengths, ACopyIsItsOwn)
{
  const ShortString original{TextOf(GetParam().length)};
  ShortString copy{original};
  ShortString assigned{"x"};
  assigned = original;
  copy.Assign("changed");
  EXPECT_EQ(original.View(), TextOf(GetParam().length).substr(0, ShortString::Capacity));
  EXPECT_EQ(assigned, original);
  EXPECT_EQ(copy.View(), "changed");
}

TEST_P(ShortStringLengths, AssignedFromItsOwnBytes)
{
  ShortString text{TextOf(GetParam().length)};
  const std::string tail = TextOf(GetParam().length).substr(0, ShortString::Capacity).substr(GetParam().length / 2);
  text.Assign(text.View().substr(GetParam().length / 2));
  EXPECT_EQ(text.View(), tail);
  const ShortString& itself = text;
  text = itself;
  EXPECT_EQ(text.View(), tail);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortStringLengths,
                         ::testing::Values(LengthCase{"Empty", 0}, LengthCase{"One", 1}, LengthCase{"Seven", 7},
                                           LengthCase{"Eight", 8}, LengthCase{"LongestInPlace", 15},
                                           LengthCase{"ShortestHeld", 16}, LengthCase{"Forty", 40},
                                           LengthCase{"Longest", 255}, LengthCase{"Truncated", 300}),
                         CaseName{});

TEST(ShortString, AHeldBlockServesAShorterLongText)
{
  ShortString text{TextOf(100)};
  const char* block = text.View().data();
  text.Assign(TextOf(50));
  EXPECT_EQ(text.View().data(), block);
  EXPECT_EQ(text.View(), TextOf(50));
}

TEST(ShortString, ComparesByBytes)
{
  EXPECT_EQ(ShortString{"Alpha"}, ShortString{"Alpha"});
  EXPECT_NE(ShortString{"Alpha"}, ShortString{"Alphb"});
  EXPECT_NE(ShortString{"Alpha"}, ShortString{"Alph"});
  EXPECT_EQ(ShortString{TextOf(300)}, ShortString{TextOf(255)});
}

} // namespace
