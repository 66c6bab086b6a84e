// The terminal model that the console tests compare screens with: the
// sequences Wine's console writes, drawn as a terminal draws them.
#include "support/casename.h"
#include "support/terminalscreen.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct DrawCase {
  const char* name;
  const char* bytes;
  const char* text;       // the screen's text
  const char* upToCursor; // the text up to the cursor
};

class Drawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Drawing, ShowsWhatATerminalShows)
{
  TerminalScreen screen;
  screen.Feed(GetParam().bytes);
  EXPECT_EQ(screen.Text(), GetParam().text);
  EXPECT_EQ(screen.TextUpToCursor(), GetParam().upToCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Drawing,
    ::testing::Values(
        // A prompt as Wine's console writes it: the blank is passed over.
        DrawCase{"wine_prompt", "\x1b[?25lMarque =\x1b[K\x1b[1C\x1b[?25h", "Marque =\n", "Marque = "},
        DrawCase{"line_end", "Age = 10\r\n", "Age = 10\n", "Age = 10\n"},
        // A carriage return overwrites; erasing to the end of the line removes.
        DrawCase{"carriage_return_and_erase", "abcdef\rXY\x1b[K", "XY\n", "XY"},
        DrawCase{"backspace", "abc\b\bZ", "aZc\n", "aZ"},
        // A cell holds a whole UTF-8 character.
        DrawCase{"utf8_cell", "Citro\xc3\xabn\x1b[2D\x1b[K", "Citro\n", "Citro"},
        // Positions are 1-based; a title and colours draw nothing.
        DrawCase{"position_title_colours", "\x1b]0;title\a\x1b[1mab\x1b[0m\x1b[2;3HX", "ab\n  X\n", "ab\n  X"},
        DrawCase{"erase_display", "one\r\ntwo\x1b[2J", "", "\n   "}),
    CaseName{});

// A sequence split between two reads is taken whole.
TEST(Drawing, SequenceSplitAcrossFeeds)
{
  TerminalScreen screen;
  screen.Feed("abc\x1b[");
  screen.Feed("2DZ");
  EXPECT_EQ(screen.Text(), "aZc\n");
}

} // namespace
