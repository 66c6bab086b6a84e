// Write statements: the bytes of each item kind, one write per statement, the
// 256-byte buffer, and failed or short writes; each statement written at once
// and through the buffer, which must agree.
#include "console/readline.h"
#include "console/writeitems.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"
#include "io/platform.h"
#include "support/casename.h"
#include "support/consolefixture.h"

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace console;

namespace {

using Writes = std::vector<std::string>;

class WriteStatementTest : public ConsoleTest {};

TEST_F(WriteStatementTest, EachStatementIsOneWrite)
{
  WriteItems("Age = ");
  WriteLineItems(Longint{42});
  WriteLineItems("Taxe = ", 260.0);
  WriteLineItems("Cubage : ", Longint{-2147483647 - 1});
  EXPECT_EQ(Sink().writes,
            (Writes{"Age = ", "42\r\n", "Taxe =  2.6000000000000000E+002\r\n", "Cubage : -2147483648\r\n"}));
}

TEST_F(WriteStatementTest, LongintForms)
{
  WriteItems(Longint{0}, " ", Longint{7}, " ", Longint{-1}, " ", std::numeric_limits<Longint>::max());
  EXPECT_EQ(Output(), "0 7 -1 2147483647");
}

TEST_F(WriteStatementTest, ShortStringIsWrittenAsStored)
{
  const ShortString brand{std::string_view{"a\0b ", 4}};
  WriteLineItems(brand);
  EXPECT_EQ(Output(), std::string("a\0b \r\n", 6));
}

TEST_F(WriteStatementTest, AStatementBeyondTheBufferWritesEveryFullBuffer)
{
  const std::string exactly256(256, 'x');
  WriteItems(exactly256);
  const std::string text255(255, 'y');
  WriteLineItems(text255); // 257 bytes with CR LF
  EXPECT_EQ(Sink().writes, (Writes{exactly256, text255 + "\r", "\n"}));
}

// A statement of one item is nearly always written at once; around the size
// where it no longer can, it must still make the writes the buffer makes.
TEST_F(WriteStatementTest, OneItemStatementsAroundTheBufferSize)
{
  const std::string x254(254, 'x');
  const std::string x255(255, 'x');
  const std::string x257(257, 'x');
  WriteLineItems(x254);
  WriteItems(x255);
  WriteItems(x257);
  EXPECT_EQ(Sink().writes, (Writes{x254 + "\r\n", x255, x257.substr(0, 256), "x"}));
}

TEST_F(WriteStatementTest, AStatementAfterBytesLeftInTheBufferWritesThemFirst)
{
  // Only a test leaves bytes in the buffer between statements; a statement
  // of one item must then not write its own bytes alone.
  console::state.output.Append("left ");
  WriteItems("text");
  console::state.output.Append("left ");
  WriteLineItems(Longint{7});
  EXPECT_EQ(Sink().writes, (Writes{"left text", "left 7\r\n"}));
}

TEST_F(WriteStatementTest, AnEmptyStatementWritesNothing)
{
  WriteItems("");
  EXPECT_TRUE(Sink().writes.empty());
}

TEST_F(WriteStatementTest, AFailedWriteIsDiskFull)
{
  Sink().fail = true;
  const CaughtFailure failure = ExpectFailure([] { WriteItems("Marque = "); });
  EXPECT_EQ(failure.className, "EInOutError");
  EXPECT_EQ(failure.message, "Disk Full");
  Sink().fail = false;
  WriteItems("again");
  EXPECT_EQ(Sink().writes, Writes{"again"}) << "the failed statement's bytes were dropped";
}

TEST_F(WriteStatementTest, AShortWriteIsDiskFull)
{
  Sink().writeShort = true;
  const CaughtFailure failure = ExpectFailure([] { WriteLineItems("Age = ", Longint{1}); });
  EXPECT_EQ(failure.message, "Disk Full");
}

// Every shape of statement reports a failed or short write, and drops its
// bytes: one text (handed over as it stands), one text with the line end,
// one number, several items.
TEST_F(WriteStatementTest, EveryStatementShapeReportsAFailedWrite)
{
  const std::vector<void (*)()> statements = {
      [] { WriteItems("Marque = "); },
      [] { WriteLineItems("**"); },
      [] { WriteLineItems(Longint{-5}); },
      [] { WriteItems(260.0); },
      [] { WriteLineItems("Cubage : ", Longint{1500}); },
  };
  for (const bool shortWrite : {false, true}) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "statement " << i << (shortWrite ? ", short write" : ", failed write"));
      Sink().fail = !shortWrite;
      Sink().writeShort = shortWrite;
      EXPECT_EQ(ExpectFailure(statements[i]).message, "Disk Full");
      EXPECT_EQ(InOutRes, 0) << "the check takes the code";
      Sink().fail = false;
      Sink().writeShort = false;
      Sink().writes.clear();
      WriteItems("after");
      EXPECT_EQ(Sink().writes, Writes{"after"});
      Sink().writes.clear();
    }
  }
}

// A write statement and the bytes it writes, no more than the buffer holds.
struct StatementCase {
  std::string name;
  std::function<void()> write;
  std::string bytes;
};

std::vector<StatementCase> Statements()
{
  std::vector<StatementCase> statements = {
      {"text", [] { WriteItems("Marque = "); }, "Marque = "},
      {"empty_text", [] { WriteItems(""); }, ""},
      {"text_line", [] { WriteLineItems("**"); }, "**\r\n"},
      {"empty_line", [] { WriteLineItems(""); }, "\r\n"},
      {"short_string_line", [] { WriteLineItems(ShortString{"Alpha"}); }, "Alpha\r\n"},
      {"longint", [] { WriteItems(Longint{-2147483647 - 1}); }, "-2147483648"},
      {"longint_line", [] { WriteLineItems(Longint{42}); }, "42\r\n"},
      {"double", [] { WriteItems(260.0); }, " 2.6000000000000000E+002"},
      {"double_line", [] { WriteLineItems(-0.0); }, "-0.0000000000000000E+000\r\n"},
      {"two_items_line", [] { WriteLineItems("Cubage : ", Longint{1500}); }, "Cubage : 1500\r\n"},
      // The numbers of most digits, in each statement that formats a number.
      {"longint_smallest_line", [] { WriteLineItems(Longint{-2147483647 - 1}); }, "-2147483648\r\n"},
      {"longint_largest", [] { WriteItems(std::numeric_limits<Longint>::max()); }, "2147483647"},
      {"longint_largest_line", [] { WriteLineItems(std::numeric_limits<Longint>::max()); }, "2147483647\r\n"},
      {"longint_extremes_line",
       [] { WriteLineItems(Longint{-2147483647 - 1}, " ", std::numeric_limits<Longint>::max()); },
       "-2147483648 2147483647\r\n"},
  };
  // Texts of each size that the copy into the buffer treats apart, up to the
  // longest that fits with its line end, and one that fits only without.
  for (const std::size_t size : {1U, 2U, 3U, 4U, 7U, 8U, 9U, 16U, 17U, 32U, 33U, 64U, 65U, 254U}) {
    std::string text(size, 'a');
    text.back() = 'z';
    statements.push_back({"text_line_of_" + std::to_string(size), [text] { WriteLineItems(text); }, text + "\r\n"});
  }
  const std::string text255(255, 'y');
  statements.push_back({"text_of_255", [text255] { WriteItems(text255); }, text255});
  return statements;
}

// What a statement finds. A statement of one item that fits the empty
// buffer with a line end is written at once, as nearly every one is; it goes
// through the buffer, item by item, after bytes left there (a few, or so
// many that its items overflow the buffer) or under a pending error. Several items, a number without a line end, or 255 bytes go through
// the buffer whatever they find.
enum class StatementRoad {
  AtOnce,
  AfterBytesInTheBuffer,
  OverflowingTheBuffer,
  PendingError,
};

// Bytes left in the buffer that leave a statement's items no room: each
// item after the first few bytes takes the overflow road.
const std::string NearlyFullBuffer(OutputChannel::BufferSize - 3, 'f');

struct StatementArrangement {
  const char* name;
  StatementRoad road;
};

class WriteRoad : public ConsoleTest,
                  public ::testing::WithParamInterface<std::tuple<StatementCase, StatementArrangement>> {};

TEST_P(WriteRoad, WritesTheStatementsBytes)
{
  const auto& [statement, arrangement] = GetParam();
  switch (arrangement.road) {
  case StatementRoad::AtOnce:
    statement.write();
    EXPECT_EQ(Sink().writes, statement.bytes.empty() ? Writes{} : Writes{statement.bytes});
    break;
  case StatementRoad::AfterBytesInTheBuffer:
    // Only a test leaves bytes in the buffer between statements.
    console::state.output.Append("left ");
    statement.write();
    EXPECT_EQ(Escaped(Output()), Escaped("left " + statement.bytes));
    break;
  case StatementRoad::OverflowingTheBuffer:
    console::state.output.Append(NearlyFullBuffer);
    statement.write();
    EXPECT_EQ(Escaped(Output()), Escaped(NearlyFullBuffer + statement.bytes));
    break;
  case StatementRoad::PendingError:
    InOutRes = inoutcode::InvalidInput;
    EXPECT_EQ(ExpectFailure(statement.write).message, "Invalid input");
    EXPECT_TRUE(Sink().writes.empty());
    statement.write();
    EXPECT_EQ(Escaped(Output()), Escaped(statement.bytes)) << "the statement after writes as ever";
    break;
  }
  EXPECT_EQ(InOutRes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, WriteRoad,
    ::testing::Combine(::testing::ValuesIn(Statements()),
                       ::testing::Values(StatementArrangement{"at_once", StatementRoad::AtOnce},
                                         StatementArrangement{"through_the_buffer_after_bytes_left",
                                                              StatementRoad::AfterBytesInTheBuffer},
                                         StatementArrangement{"overflowing_the_buffer",
                                                              StatementRoad::OverflowingTheBuffer},
                                         StatementArrangement{"through_the_buffer_under_a_pending_error",
                                                              StatementRoad::PendingError})),
    CaseName{});

TEST_F(WriteStatementTest, AShortCountIsCompleteOnAUnicodeConsole)
{
  Sink().writeShort = true;
  Sink().acceptsShortCount = true;
  WriteLineItems("é");
  EXPECT_EQ(Sink().writes.size(), 1U);
}

// Which console output code pages take a short count as complete: the
// Unicode ones (UTF-8 with chcp 65001), not an OEM or ANSI one (850, 1252),
// nor a neighbour of a Unicode one.
TEST(UnicodeEncoding, OnlyTheUnicodeCodePagesAcceptAShortCount)
{
  for (const platform::EncodingTag tag : platform::codepage::Unicode) {
    EXPECT_TRUE(platform::IsUnicodeEncoding(tag)) << tag;
  }
  for (const platform::EncodingTag tag : {0U, 437U, 850U, 1252U, 28591U, 65002U}) {
    EXPECT_FALSE(platform::IsUnicodeEncoding(tag)) << tag;
  }
}

TEST_F(WriteStatementTest, FailureInsideALongStatementStopsIt)
{
  Sink().fail = true;
  const std::string long300(300, 'z');
  ExpectFailure([&] { WriteLineItems(long300, "more"); });
  Sink().fail = false;
  console::state.output.Flush();
  EXPECT_TRUE(Sink().writes.empty()) << "nothing of the failed statement is left to write";
}

// A statement longer than the buffer whose first write fails, on a device
// that takes the later ones: the failure is that statement's, and none of
// its later bytes are written, whichever shape it has.
TEST_F(WriteStatementTest, AFailedFirstWriteOfALongStatementIsDiskFullThoughTheDeviceTakesTheRest)
{
  const std::string long300(300, 'z');
  const std::string long200(200, 'y');
  const std::vector<std::pair<const char*, std::function<void()>>> statements = {
      {"one item with its line end", [&] { WriteLineItems(long300); }},
      {"one item", [&] { WriteItems(long300); }},
      {"two items", [&] { WriteItems(long200, long200); }},
      {"an item and a number, with the line end", [&] { WriteLineItems(long300, Longint{-2147483647 - 1}); }},
  };
  for (const auto& [shape, statement] : statements) {
    SCOPED_TRACE(shape);
    Sink().failOnce = true;
    const CaughtFailure failure = ExpectFailure(statement);
    EXPECT_EQ(failure.className, "EInOutError");
    EXPECT_EQ(failure.message, "Disk Full");
    EXPECT_FALSE(Sink().failOnce) << "the failed write was made";
    EXPECT_TRUE(Sink().writes.empty()) << Escaped(Output());
    WriteItems("after");
    EXPECT_EQ(Sink().writes, Writes{"after"}) << "the next statement writes as ever";
    Sink().writes.clear();
  }
}

TEST_F(WriteStatementTest, APendingErrorStopsReadsAndWrites)
{
  Input("line\n");
  InOutRes = inoutcode::DiskFull;
  AnsiString line{"stale"};
  const CaughtFailure failure = ExpectFailure([&] { static_cast<void>(ReadLongLine(line)); });
  EXPECT_EQ(failure.message, "Disk Full");
  EXPECT_EQ(line, "");
  EXPECT_EQ(Source().Reads(), 0U);
  InOutRes = inoutcode::InvalidInput;
  ExpectFailure([] { WriteItems("x"); });
  EXPECT_TRUE(Sink().writes.empty());
}

} // namespace
