// Line reads and SkipLine: the line ends, the 255-byte cut, Ctrl-Z, the end of
// input, refill boundaries; each line read from its own refill, from the
// buffer and across refills, and under a pending error.
#include "codes/runtimecodes.h"
#include "console/readline.h"
#include "failure/inoutres.h"
#include "support/casename.h"
#include "support/consolefixture.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace console;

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

// A line, with its end, and the line after it: what each read gives of
// them, wherever the line stands.
struct LineCase {
  const char* name;
  std::string line;                           // its bytes and its end
  std::string text;                           // what a read of it gives
  std::vector<std::string> following{"next"}; // what long reads give after it
};

const LineCase LineCases[] = {
    {"empty", "\n", ""},
    {"text", "Alpha\n", "Alpha"},
    {"cr_lf", "Alpha\r\n", "Alpha"},
    {"lone_cr", "Alpha\r", "Alpha"},
    {"lf_then_cr_an_empty_line", "Alpha\n\r", "Alpha", {"", "next"}},
    {"control_bytes_and_high_bytes", std::string{"\t\x01\x19\x1b\x7f\x80\xff\x00z\n", 10}, std::string{"\t\x01\x19\x1b\x7f\x80\xff\x00z", 9}},
    {"ctrl_z_ends_it_and_stays", "Alpha\x1a\n", "Alpha", {"", ""}},
    {"of_200_bytes", std::string(200, 'w') + "\n", std::string(200, 'w')},
};

// Where the line stands when it is read. A line ended by LF takes the road
// each name gives; any other line is gathered step by step.
struct LineArrangement {
  const char* name;
  std::string before; // a line read before
  std::size_t refill;
};

const LineArrangement LineArrangements[] = {
    // The read's own refill brings the line: gathered step by step.
    {"stepwise_after_refill", "", 256},
    // The line already in the buffer: taken whole where it lies.
    {"whole_in_buffer", "first\n", 256},
    // One byte a refill: gathered across refills.
    {"stepwise_across_refills", "first\n", 1},
};

enum class LineReadKind {
  Short,
  Long,
  Skip,
};

constexpr std::pair<LineReadKind, const char*> LineReads[] = {
    {LineReadKind::Short, "ReadShortLine"},
    {LineReadKind::Long, "ReadLongLine"},
    {LineReadKind::Skip, "SkipLine"},
};

class LineRoad : public ConsoleTest,
                 public ::testing::WithParamInterface<std::tuple<LineCase, LineArrangement>> {
protected:
  // Opens the input of the arrangement and reads the line before.
  void Arrange()
  {
    const auto& [tested, arrangement] = GetParam();
    Input(arrangement.before + tested.line + "next\n", arrangement.refill);
    if (!arrangement.before.empty()) {
      ASSERT_EQ(Read(LineReadKind::Short), "first");
    }
  }
  // Reads a line by `kind`; returns what its destination then holds (Skip:
  // the empty text).
  std::string Read(LineReadKind kind)
  {
    shortLine_.Assign("stale");
    longLine_ = "stale";
    switch (kind) {
    case LineReadKind::Short: ReadShortLine(shortLine_); break;
    case LineReadKind::Long: static_cast<void>(ReadLongLine(longLine_)); break;
    case LineReadKind::Skip: SkipLine(); break;
    }
    return Destination(kind);
  }
  // What the last read by `kind` left in its destination, also when it raised.
  std::string Destination(LineReadKind kind) const
  {
    switch (kind) {
    case LineReadKind::Short: return std::string{shortLine_.View()};
    case LineReadKind::Long: return longLine_;
    case LineReadKind::Skip: return "";
    }
    return "unknown read";
  }

private:
  ShortString shortLine_;
  AnsiString longLine_;
};

TEST_P(LineRoad, EveryReadGivesTheLineAndLeavesTheNext)
{
  const LineCase& tested = std::get<0>(GetParam());
  for (const auto& [kind, name] : LineReads) {
    SCOPED_TRACE(name);
    Arrange();
    EXPECT_EQ(Escaped(Read(kind)), Escaped(kind == LineReadKind::Skip ? "" : tested.text));
    for (const std::string& following : tested.following) {
      EXPECT_EQ(Read(LineReadKind::Long), following);
    }
  }
}

// A pending error stops every road before it takes a byte: the read raises
// that error and gives the empty text, and the next read finds the line.
TEST_P(LineRoad, APendingErrorRaisesAndTakesNothing)
{
  const LineCase& tested = std::get<0>(GetParam());
  for (const auto& [kind, name] : LineReads) {
    SCOPED_TRACE(name);
    Arrange();
    const std::size_t consumed = Consumed();
    InOutRes = inoutcode::DiskFull;
    EXPECT_EQ(ExpectFailure([&, kind = kind] { Read(kind); }).message, "Disk Full");
    EXPECT_EQ(Destination(kind), "");
    EXPECT_EQ(Consumed(), consumed);
    EXPECT_EQ(Escaped(Read(LineReadKind::Long)), Escaped(tested.text));
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, LineRoad,
                         ::testing::Combine(::testing::ValuesIn(LineCases), ::testing::ValuesIn(LineArrangements)),
                         CaseName{});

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
