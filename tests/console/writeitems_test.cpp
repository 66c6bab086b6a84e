// Write statements: the bytes of each item kind, one write per statement, the
// 256-byte buffer, and failed or short writes.
#include "console/readline.h"
#include "console/writeitems.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"
#include "io/platform.h"
#include "support/consolefixture.h"

#include <limits>
#include <string>
#include <vector>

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

TEST_F(WriteStatementTest, AShortCountIsCompleteOnAUnicodeConsole)
{
  Sink().writeShort = true;
  Sink().acceptsShortCount = true;
  WriteLineItems("é");
  EXPECT_EQ(Sink().writes.size(), 1U);
}

// Which console output code pages take a short count as complete: the
// Unicode ones (65001 with chcp 65001), not an OEM or ANSI one (850, 1252).
TEST(UnicodeEncoding, OnlyTheUnicodeCodePagesAcceptAShortCount)
{
  for (const platform::EncodingTag tag : {1200U, 1201U, 12000U, 12001U, 65000U, 65001U}) {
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
  console.output.Flush();
  EXPECT_TRUE(Sink().writes.empty()) << "nothing of the failed statement is left to write";
}

TEST_F(WriteStatementTest, APendingErrorStopsReadsAndWrites)
{
  Input("line\n");
  InOutRes = 101;
  AnsiString line{"stale"};
  const CaughtFailure failure = ExpectFailure([&] { static_cast<void>(ReadLongLine(line)); });
  EXPECT_EQ(failure.message, "Disk Full");
  EXPECT_EQ(line, "");
  EXPECT_EQ(Source().Reads(), 0U);
  InOutRes = 106;
  ExpectFailure([] { WriteItems("x"); });
  EXPECT_TRUE(Sink().writes.empty());
}

} // namespace
