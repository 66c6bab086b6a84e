// Line reads and SkipLine: the line ends, the 255-byte cut, Ctrl-Z, the end of
// input, refill boundaries.
#include "codes/runtimecodes.h"
#include "console/readline.h"
#include "support/consolefixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class LineRead : public ConsoleTest {
protected:
  // Reads `count` lines with ReadLongLine.
  std::vector<std::string> LongLines(int count)
  {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      AnsiString line;
      static_cast<void>(ReadLongLine(line));
      lines.push_back(line);
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(LineRead, ThreeLineEndsReadAlikeAndLfCrIsTwo)
{
  for (const std::size_t chunk : {256U, 1U, 2U, 3U}) {
    SCOPED_TRACE(chunk);
    Input("a\nb\r\nc\rd\n\re\n", chunk);
    EXPECT_EQ(LongLines(6), (Lines{"a", "b", "c", "d", "", "e"}));
  }
}

TEST_F(LineRead, CrAtTheEndOfOneRefillLfAtTheStartOfTheNext)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add("first\r");
  source->Add("\nsecond\n");
  Input(std::move(source));
  EXPECT_EQ(LongLines(2), (Lines{"first", "second"}));
}

TEST_F(LineRead, ShortLineKeeps255BytesAndDropsTheRest)
{
  const std::string line300(300, 'm');
  for (const std::size_t chunk : {256U, 255U, 257U, 1U}) {
    SCOPED_TRACE(chunk);
    Input(line300 + "\nnext\n", chunk);
    ShortString first;
    ShortString second;
    ReadShortLine(first);
    ReadShortLine(second);
    EXPECT_EQ(first.View(), line300.substr(0, 255));
    EXPECT_EQ(second.View(), "next");
  }
}

TEST_F(LineRead, LongLineKeepsEveryByte)
{
  const std::string line300 = std::string(299, 'l') + "\t";
  Input(line300 + "\r\nnext");
  EXPECT_EQ(LongLines(2), (Lines{line300, "next"}));
}

TEST_F(LineRead, LongLineAcrossManyRefills)
{
  const std::string big(100'000, 'q');
  Input(big + "\n", 256);
  AnsiString line;
  EXPECT_TRUE(ReadLongLine(line));
  EXPECT_EQ(line, big);
}

TEST_F(LineRead, ControlBytesAreKept)
{
  Input(std::string{"\x01 \x7f\x00z\n", 6});
  ShortString line;
  ReadShortLine(line);
  EXPECT_EQ(line.View(), std::string_view("\x01 \x7f\x00z", 5));
}

// Lines are passed over eight bytes at a time. Whatever the alignment, the
// line's length and where in it a byte just below or above the line-end
// bytes stands, the line ends exactly at its first CR, LF or Ctrl-Z.
TEST_F(LineRead, EveryLineEndIsFoundWhereverItStands)
{
  const std::string_view others{"\x00\x01\t\x0b\x19\x1b\x7f\x80\x9a\xff", 10};
  for (const char end : {'\n', '\r', '\032'}) {
    for (std::size_t shift = 0; shift < 8; ++shift) {
      for (std::size_t length = 0; length <= 20; ++length) {
        for (std::size_t at = 0; at < std::max<std::size_t>(length, 1); ++at) {
          const char other = others[(shift + length + at) % others.size()];
          std::string text(length, 'a');
          if (at < length) {
            text[at] = other;
          }
          SCOPED_TRACE(testing::Message() << "end " << int{end} << ", shift " << shift << ", line " << Escaped(text));
          Input(std::string(shift, 's') + "\n" + text + end + "tail\n");
          AnsiString line;
          static_cast<void>(ReadLongLine(line));
          static_cast<void>(ReadLongLine(line));
          ASSERT_EQ(line, text);
          ShortString next;
          ReadShortLine(next);
          ASSERT_EQ(next.View(), end == '\032' ? "" : "tail");
        }
      }
    }
  }
}

TEST_F(LineRead, EndOfInputGivesTheEmptyTextAndSaysSo)
{
  Input("last");
  AnsiString line;
  EXPECT_TRUE(ReadLongLine(line));
  EXPECT_EQ(line, "last");
  line = "stale";
  EXPECT_FALSE(ReadLongLine(line));
  EXPECT_EQ(line, "");
  ShortString brand{"stale"};
  ReadShortLine(brand);
  EXPECT_EQ(brand.View(), "");
  SkipLine();
}

TEST_F(LineRead, AnEmptyLineIsALine)
{
  Input("\n");
  AnsiString line{"stale"};
  EXPECT_TRUE(ReadLongLine(line));
  EXPECT_EQ(line, "");
}

TEST_F(LineRead, CtrlZEndsTheLineAndStays)
{
  Input("ab\032cd\nef\n");
  AnsiString first;
  EXPECT_TRUE(ReadLongLine(first));
  EXPECT_EQ(first, "ab");
  AnsiString second{"stale"};
  EXPECT_FALSE(ReadLongLine(second));
  EXPECT_EQ(second, "");
  SkipLine();
  ShortString third{"stale"};
  ReadShortLine(third);
  EXPECT_EQ(third.View(), "");
}

TEST_F(LineRead, SkipLineDiscardsOneWholeLine)
{
  Input("ignored text\r\nkept\n");
  SkipLine();
  EXPECT_EQ(LongLines(1), Lines{"kept"});
}

TEST_F(LineRead, SkipLineStopsBeforeCtrlZ)
{
  Input("abc\x1a\n");
  SkipLine();
  AnsiString line;
  EXPECT_FALSE(ReadLongLine(line));
}

TEST_F(LineRead, FailedReadRaisesAndGivesTheEmptyText)
{
  auto source = std::make_unique<ScriptedSource>();
  source->AddError(inoutcode::InvalidFileHandle);
  Input(std::move(source));
  AnsiString line{"stale"};
  const CaughtFailure failure = ExpectFailure([&] { static_cast<void>(ReadLongLine(line)); });
  EXPECT_EQ(failure.className, "EInOutError");
  EXPECT_EQ(failure.message, "Invalid file handle");
  EXPECT_EQ(line, "");
}

TEST_F(LineRead, ReadsOneRefillPerTerminalLine)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add("one\n");
  source->Add("two\n");
  Input(std::move(source));
  AnsiString line;
  static_cast<void>(ReadLongLine(line));
  EXPECT_EQ(Source().Reads(), 1U) << "a line that came whole needs no second read";
}

} // namespace
