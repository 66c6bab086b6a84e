// Integer entries: the number syntax, checked in the parser and in the
// entry, which share one table of tokens, the entry's from every place its
// line can stand and under a pending error; every short token and whole reads
// at the refill boundaries against the plain reference; the token cut, what
// is passed over before the token, and what each entry leaves of the input.
#include "codes/runtimecodes.h"
#include "console/readinteger.h"
#include "console/readline.h"
#include "failure/inoutres.h"
#include "support/casename.h"
#include "support/consolefixture.h"
#include "support/plainreader.h"
#include "support/readagreement.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace console;

namespace {

// A token and its 64-bit value; empty: malformed.
struct TokenCase {
  const char* name;
  std::string token;
  std::optional<std::int64_t> value;
};

constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();

const std::vector<TokenCase> Tokens = {
    // Bases, signs and prefixes.
    {"plain", "42", 42},
    {"plus_and_leading_zeros", "+0012", 12},
    {"dollar_hex", "$1F", 31},
    {"x_hex", "x1F", 31},
    {"upper_x_hex", "X1f", 31},
    {"zero_x_hex", "0x1f", 31},
    {"zero_upper_x_hex", "0X1F", 31},
    {"binary", "%101", 5},
    {"octal", "&17", 15},
    {"negated_hex", "-$1", -1},
    // The limits of each base, and the values that the low 32 bits change.
    {"hex_all_ones", "$FFFFFFFF", 4294967295},
    {"largest_decimal", "9223372036854775807", Largest},
    {"smallest_decimal", "-9223372036854775808", Smallest},
    {"low_32_bits", "4294967297", 4294967297},
    {"two_to_31", "2147483648", 2147483648},
    {"below_int32", "-2147483649", -2147483649},
    {"largest_hex", "$FFFFFFFFFFFFFFFF", -1},
    {"largest_binary", "%" + std::string(64, '1'), -1},
    {"largest_octal", "&1777777777777777777777", -1},
    {"hex_negated_modulo", "-$FFFFFFFFFFFFFFFF", 1},
    // Malformed.
    {"text_after_digits", "12abc", std::nullopt},
    {"point", "1.5", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"lone_minus", "-", std::nullopt},
    {"lone_dollar", "$", std::nullopt},
    {"prefix_alone", "0x", std::nullopt},
    {"two_signs", "--5", std::nullopt},
    {"sign_after_prefix", "$-1", std::nullopt},
    {"decimal_too_large", "9223372036854775808", std::nullopt},
    {"negative_too_large", "-9223372036854775809", std::nullopt},
    {"hex_too_large", "$10000000000000000", std::nullopt},
    {"binary_too_large", "%1" + std::string(64, '0'), std::nullopt},
    {"octal_too_large", "&2" + std::string(21, '0'), std::nullopt},
    {"digit_beyond_binary", "%102", std::nullopt},
    {"digit_beyond_octal", "&8", std::nullopt},
    {"hex_digit_in_decimal", "1F", std::nullopt},
    {"letter", "u", std::nullopt},
};

class IntegerToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(IntegerToken, ParsesToItsValue)
{
  EXPECT_EQ(ParseIntegerToken(GetParam().token), GetParam().value);
  EXPECT_EQ(PlainParse(GetParam().token), GetParam().value) << "the reference";
}

class IntegerEntryTest : public ConsoleTest {
protected:
  // The next integer entry of the input: it gives `value`, or, when that is
  // empty, fails as malformed and leaves the destination as it was.
  void ExpectEntry(std::optional<Longint> value)
  {
    Longint destination = 777;
    if (value) {
      ReadIntegerLine(destination);
      EXPECT_EQ(destination, *value);
    } else {
      const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(destination); });
      EXPECT_EQ(failure.className, "EInOutError");
      EXPECT_EQ(failure.message, "Invalid input");
      EXPECT_EQ(destination, 777) << "a malformed entry leaves the destination as it was";
    }
  }
};

// Where the token's line stands when its entry is read. A few decimal digits
// take the road each name gives; every other token is found and converted
// step by step, wherever it stands. Each arrangement must give the token's
// value, or fail as malformed, and take its line whole.
struct Arrangement {
  const char* name;
  std::string before;  // a line read as an entry (of 1) before the token's
  std::string lineEnd; // after the token
  std::size_t refill;
};

const Arrangement Arrangements[] = {
    // The entry's own refill brings the line: the one pass over the refill.
    {"one_pass_after_refill", "", "\n", 256},
    // The line already in the buffer: the one pass that takes it, LF and all.
    {"one_pass_in_buffer", "1\n", "\n", 256},
    // In the buffer, but with CR LF: the same pass as after a refill, which
    // stops at the CR; the line end is then discarded step by step.
    {"one_pass_then_cr_lf", "1\n", "\r\n", 256},
    // One byte a refill: the token gathered across refills.
    {"gathered_across_refills", "1\n", "\n", 1},
    // The token ends the input: gathered up to the refill that finds the end.
    {"gathered_to_end_of_input", "1\n", "", 256},
};

class IntegerTokenEntry : public IntegerEntryTest,
                          public ::testing::WithParamInterface<std::tuple<TokenCase, Arrangement>> {
protected:
  // Opens the input of the arrangement and reads the entry before the token's.
  void Arrange()
  {
    const auto& [token, arrangement] = GetParam();
    Input(arrangement.before + token.token + arrangement.lineEnd, arrangement.refill);
    if (!arrangement.before.empty()) {
      Longint before = 0;
      ReadIntegerLine(before);
      ASSERT_EQ(before, 1);
    }
  }
};

TEST_P(IntegerTokenEntry, GivesTheLow32Bits)
{
  const auto& [token, arrangement] = GetParam();
  Arrange();
  ExpectEntry(token.value ? std::optional{Low32Bits(*token.value)} : std::nullopt);
  if (token.value) {
    EXPECT_EQ(Consumed(), arrangement.before.size() + token.token.size() + arrangement.lineEnd.size())
        << "the entry takes its whole line";
  }
}

// A pending error stops every road before it takes a byte: the entry raises
// that error and leaves its destination as it was, and the next entry reads
// the line as if nothing had happened.
TEST_P(IntegerTokenEntry, APendingErrorRaisesAndTakesNothing)
{
  const auto& [token, arrangement] = GetParam();
  Arrange();
  const std::size_t consumed = Consumed();
  InOutRes = inoutcode::DiskFull;
  Longint destination = 777;
  const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(destination); });
  EXPECT_EQ(failure.message, "Disk Full");
  EXPECT_EQ(destination, 777);
  EXPECT_EQ(Consumed(), consumed);
  if (token.value) {
    ReadIntegerLine(destination);
    EXPECT_EQ(destination, Low32Bits(*token.value));
  }
}

INSTANTIATE_TEST_SUITE_P(NumberSyntax, IntegerToken, ::testing::ValuesIn(Tokens), CaseName{});
INSTANTIATE_TEST_SUITE_P(NumberSyntax, IntegerTokenEntry,
                         ::testing::Combine(::testing::ValuesIn(Tokens), ::testing::ValuesIn(Arrangements)),
                         CaseName{});

// Every token of up to three bytes, every byte value included: each sign,
// prefix and digit next to each other, and every mistake among them.
TEST(IntegerTokenExhaustive, EveryTokenOfUpToThreeBytesAgreesWithTheReference)
{
  std::string token;
  for (std::size_t length = 0; length <= 3; ++length) {
    token.resize(length);
    for (std::uint32_t bytes = 0; bytes < std::uint32_t{1} << (8 * length); ++bytes) {
      for (std::size_t i = 0; i < length; ++i) {
        token[i] = static_cast<char>(bytes >> (8 * i));
      }
      if (ParseIntegerToken(token) != PlainParse(token)) {
        FAIL() << "the token \"" << Escaped(token) << "\"";
      }
    }
  }
}

// What the entry does around its token: the whole input of each case.
struct EntryCase {
  const char* name;
  std::string input;
  std::optional<Longint> value; // empty: malformed
};

class IntegerEntry : public IntegerEntryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(IntegerEntry, GivesItsLongint)
{
  Input(GetParam().input);
  ExpectEntry(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheToken, IntegerEntry,
    ::testing::Values(
        EntryCase{"blanks_and_text_after", "   -7   abc\n", -7},
        EntryCase{"space_ends_token", "12 34\n", 12},
        EntryCase{"tab_ends_token", "12\t34\n", 12},
        EntryCase{"blank_lines_before", "\n\n  5\n", 5},
        EntryCase{"control_bytes_before", "\x01\x7f", std::nullopt},
        EntryCase{"token_cut_at_255", std::string(300, '0') + "5\n", 0},
        EntryCase{"byte_256_cut_off", std::string(254, '0') + "7x\n", 7},
        EntryCase{"ctrl_z_ends_token", "12\03234\n", 12},
        EntryCase{"end_of_input", "", 0},
        EntryCase{"blanks_then_end", "  \n \r\n", 0},
        EntryCase{"ctrl_z_first", "\0325\n", 0}),
    CaseName{});

// Whole reads of one input, in a given order, at the refill sizes around the
// 256-byte buffer: every value and the place each read leaves the input at
// must be the reference's.
struct ReadsCase {
  const char* name;
  std::string input;
  std::string reads; // s: short line, l: long line, i: integer entry, k: skip line
};

std::vector<ReadKind> Reads(std::string_view letters)
{
  std::vector<ReadKind> reads;
  for (const char letter : letters) {
    switch (letter) {
    case 's': reads.push_back(ReadKind::ShortLine); break;
    case 'l': reads.push_back(ReadKind::LongLine); break;
    case 'i': reads.push_back(ReadKind::Integer); break;
    default: reads.push_back(ReadKind::SkipLine); break;
    }
  }
  return reads;
}

// The well-formed tokens of the table, one entry per line, each read, and
// one read more at the end of the input.
ReadsCase EveryWellFormedEntry()
{
  ReadsCase entries{"every_well_formed_entry", "", "i"};
  for (const TokenCase& entry : Tokens) {
    if (entry.value) {
      entries.input += "  " + entry.token + " tail\r\n";
      entries.reads += 'i';
    }
  }
  return entries;
}

class WholeReads : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(WholeReads, AgreeWithTheReferenceAtEveryRefillSize)
{
  const std::vector<ReadKind> reads = Reads(GetParam().reads);
  for (const std::size_t refill : {1U, 255U, 256U, 257U}) {
    EXPECT_EQ(CompareReads(GetParam().input, refill, reads), "") << "refills of " << refill << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    RefillSizes, WholeReads,
    ::testing::Values(
        EveryWellFormedEntry(),
        ReadsCase{"line_ends", "a\rb\nc\r\nd\n\re\n", "sslsll"},
        ReadsCase{"line_of_300_bytes", std::string(300, 'B') + "\n" + std::string(300, 'C') + "\n5\n", "sli"},
        ReadsCase{"cr_lf_at_255_and_256", std::string(255, 'a') + "\r\n5\nnext\n", "sis"},
        ReadsCase{"cr_lf_at_256_and_257", std::string(256, 'a') + "\r\nnext\n", "ls"},
        ReadsCase{"token_at_the_boundary", std::string(250, ' ') + "-$7fffffff tail\n8\n", "ii"},
        ReadsCase{"tokens_cut_at_255", std::string(300, '0') + "5\n" + std::string(254, '0') + "7x\n", "ii"},
        ReadsCase{"blank_lines_before_a_token", std::string(300, '\n') + "  5\nnext", "is"},
        ReadsCase{"ctrl_z_stays", "12\03234\nmore\n", "iislk"},
        ReadsCase{"ctrl_z_in_the_rest_of_an_entry_line", "Alpha\n10 x\032\n7\n\n", "siik"},
        ReadsCase{"skips_then_malformed", "one\ntwo\n1.5\nthree\n", "kkis"}),
    CaseName{});

class IntegerEntryInput : public ConsoleTest {};

TEST_F(IntegerEntryInput, ConsumesBlankLinesAndTheRestOfItsLine)
{
  Input("\n\n  5 rest\nnext\n");
  Longint value = 0;
  ReadIntegerLine(value);
  ShortString line;
  ReadShortLine(line);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(line.View(), "next");
}

TEST_F(IntegerEntryInput, CtrlZStaysForEveryLaterRead)
{
  Input("12\03234\n");
  Longint first = 0;
  Longint second = 9;
  ReadIntegerLine(first);
  ReadIntegerLine(second);
  ShortString line{"x"};
  ReadShortLine(line);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(line.View(), "");
}

TEST_F(IntegerEntryInput, TokenAcrossRefillsOfOneByte)
{
  Input("  -$7fffffff tail\n8\n", 1);
  Longint first = 0;
  Longint second = 0;
  ReadIntegerLine(first);
  ReadIntegerLine(second);
  EXPECT_EQ(first, -2147483647);
  EXPECT_EQ(second, 8);
}

TEST_F(IntegerEntryInput, FailedReadRaisesItsCode)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add("  ");
  source->AddError(inoutcode::AccessDenied);
  Input(std::move(source));
  Longint value = 3;
  const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(value); });
  EXPECT_EQ(failure.message, "Access denied");
  EXPECT_EQ(value, 3);
}

// A read that fails while an entry is read: before its token, in the
// middle of its digits (the digits gathered are not converted), after its
// sign or base prefix. The failure is the read's, and the destination keeps
// its value.
struct FailedReadCase {
  const char* name;
  std::string before; // what the reads deliver before the failed one
  std::uint16_t error;
  const char* message;
};

const FailedReadCase FailedReads[] = {
    {"in_the_blanks_before_the_token", "  ", inoutcode::ReadFault, "Read fault"},
    {"in_the_middle_of_a_number", "12", inoutcode::ReadFault, "Read fault"},
    {"in_the_middle_of_a_number_after_blanks", " \t 12", inoutcode::ReadFault, "Read fault"},
    {"after_the_sign", "-", inoutcode::ReadFault, "Read fault"},
    {"after_the_base_prefix", "$7f", inoutcode::ReadFault, "Read fault"},
    {"in_the_middle_of_a_number_access_denied", "12", inoutcode::AccessDenied, "Access denied"},
};

class FailedIntegerRead : public ConsoleTest, public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedIntegerRead, RaisesTheReadsCode)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add(GetParam().before);
  source->AddError(GetParam().error);
  source->Add("5\n");
  Input(std::move(source));
  Longint value = 3;
  const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(value); });
  EXPECT_EQ(failure.className, "EInOutError");
  EXPECT_EQ(failure.message, GetParam().message);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(Source().Reads(), 2U) << "no read after the failed one";
}

INSTANTIATE_TEST_SUITE_P(Reads, FailedIntegerRead, ::testing::ValuesIn(FailedReads), CaseName{});

// The end of input ends the entry that met it, line end included, and the
// next entry reads again (a terminal's Ctrl-D, then a line).
TEST_F(IntegerEntryInput, EndOfInputIsNotRemembered)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add(""); // the entry's end of input, which ends its line too
  source->Add("6\n");
  Input(std::move(source));
  Longint first = 1;
  Longint second = 0;
  ReadIntegerLine(first);
  ReadIntegerLine(second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 6);
  EXPECT_EQ(Source().Reads(), 2U);
}

} // namespace
