// Line reads and SkipLine: the line ends, the 255-byte cut, Ctrl-Z, the end of
// input, refill boundaries.
#include "console/readline.h"
#include "support/consolefixture.h"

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
  source->AddError(6);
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
