// Integer entries: the number syntax, the token cut, what is passed over
// before the token, and what each entry leaves of the input.
#include "console/readinteger.h"
#include "console/readline.h"
#include "support/casename.h"
#include "support/consolefixture.h"

#include <optional>
#include <string>

namespace {

struct EntryCase {
  const char* name;
  std::string line;             // the whole input
  std::optional<Longint> value; // empty: malformed
};

class IntegerEntry : public ConsoleTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(IntegerEntry, GivesItsLongint)
{
  const EntryCase& entry = GetParam();
  Input(entry.line);
  Longint destination = 777;
  if (entry.value) {
    ReadIntegerLine(destination);
    EXPECT_EQ(destination, *entry.value);
  } else {
    const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(destination); });
    EXPECT_EQ(failure.className, "EInOutError");
    EXPECT_EQ(failure.message, "Invalid input");
    EXPECT_EQ(destination, 777) << "a malformed entry leaves the destination as it was";
  }
}

const std::string Zeros300 = std::string(300, '0') + "5\n";
const std::string Token256 = std::string(254, '0') + "7x\n";

INSTANTIATE_TEST_SUITE_P(
    NumberSyntax, IntegerEntry,
    ::testing::Values(
        EntryCase{"plain", "42\n", 42},
        EntryCase{"blanks_and_text_after", "   -7   abc\n", -7},
        EntryCase{"plus_and_leading_zeros", "+0012\n", 12},
        EntryCase{"dollar_hex", "$1F\n", 31},
        EntryCase{"x_hex", "x1F\n", 31},
        EntryCase{"upper_x_hex", "X1f\n", 31},
        EntryCase{"zero_x_hex", "0x1f\n", 31},
        EntryCase{"zero_upper_x_hex", "0X1F\n", 31},
        EntryCase{"binary", "%101\n", 5},
        EntryCase{"octal", "&17\n", 15},
        EntryCase{"hex_all_ones", "$FFFFFFFF\n", -1},
        EntryCase{"negated_hex", "-$1\n", -1},
        EntryCase{"largest_decimal", "9223372036854775807\n", -1},
        EntryCase{"smallest_decimal", "-9223372036854775808\n", 0},
        EntryCase{"low_32_bits", "4294967297\n", 1},
        EntryCase{"two_to_31", "2147483648\n", -2147483648},
        EntryCase{"below_int32", "-2147483649\n", 2147483647},
        EntryCase{"largest_hex", "$FFFFFFFFFFFFFFFF\n", -1},
        EntryCase{"largest_binary", "%" + std::string(64, '1') + "\n", -1},
        EntryCase{"largest_octal", "&1777777777777777777777\n", -1},
        EntryCase{"hex_negated_modulo", "-$FFFFFFFFFFFFFFFF\n", 1},
        EntryCase{"space_ends_token", "12 34\n", 12},
        EntryCase{"tab_ends_token", "12\t34\n", 12},
        EntryCase{"blank_lines_before", "\n\n  5\n", 5},
        EntryCase{"control_bytes_before", "\x01\x7f", std::nullopt},
        EntryCase{"token_cut_at_255", Zeros300, 0},
        EntryCase{"byte_256_cut_off", Token256, 7},
        EntryCase{"ctrl_z_ends_token", "12\03234\n", 12},
        EntryCase{"end_of_input", "", 0},
        EntryCase{"blanks_then_end", "  \n \r\n", 0},
        EntryCase{"ctrl_z_first", "\0325\n", 0},
        EntryCase{"text_after_digits", "12abc\n", std::nullopt},
        EntryCase{"point", "1.5\n", std::nullopt},
        EntryCase{"exponent", "1e3\n", std::nullopt},
        EntryCase{"lone_minus", "-\n", std::nullopt},
        EntryCase{"lone_dollar", "$\n", std::nullopt},
        EntryCase{"prefix_alone", "0x\n", std::nullopt},
        EntryCase{"two_signs", "--5\n", std::nullopt},
        EntryCase{"sign_after_prefix", "$-1\n", std::nullopt},
        EntryCase{"decimal_too_large", "9223372036854775808\n", std::nullopt},
        EntryCase{"negative_too_large", "-9223372036854775809\n", std::nullopt},
        EntryCase{"hex_too_large", "$10000000000000000\n", std::nullopt},
        EntryCase{"digit_beyond_binary", "%102\n", std::nullopt},
        EntryCase{"digit_beyond_octal", "&8\n", std::nullopt},
        EntryCase{"hex_digit_in_decimal", "1F\n", std::nullopt},
        EntryCase{"letter", "u\n", std::nullopt}),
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
  source->AddError(5);
  Input(std::move(source));
  Longint value = 3;
  const CaughtFailure failure = ExpectFailure([&] { ReadIntegerLine(value); });
  EXPECT_EQ(failure.message, "Access denied");
  EXPECT_EQ(value, 3);
}

TEST_F(IntegerEntryInput, EndOfInputIsNotRemembered)
{
  auto source = std::make_unique<ScriptedSource>();
  source->Add(""); // the entry's end of input
  source->Add(""); // and its SkipLine's
  source->Add("6\n");
  Input(std::move(source));
  Longint first = 1;
  Longint second = 0;
  ReadIntegerLine(first);
  ReadIntegerLine(second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 6);
}

} // namespace
