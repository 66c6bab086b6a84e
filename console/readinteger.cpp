// Integer entries: finding the token on the input channel, then converting it
// in visible stages (sign, base prefix, digits, range).
#include "console/readinteger.h"

#include "detail/controlbytes.h"
#include "detail/fixedtext.h"
#include "detail/inputsteps.h"
#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"

#include <algorithm>

namespace console {

// The reads' shared steps (detail/).
using detail::DiscardLineEndAfterRead;
using detail::FixedText;
using detail::RefillIfExhausted;
namespace controlbyte = detail::controlbyte;

namespace {

using controlbyte::CtrlZ;

constexpr std::size_t TokenLimit = 255;

bool IsSeparator(char byte)
{
  return static_cast<unsigned char>(byte) <= 32;
}

// The value of a decimal digit; above 9 for any other byte.
unsigned Digit(char byte)
{
  return static_cast<unsigned char>(byte) - unsigned{'0'};
}

// Up to 18 decimal digits cannot leave the range.
constexpr std::size_t SafeDigits = 18;

// The decimal digits at the start of `bytes`, and their value (meaningful for
// up to SafeDigits of them).
struct DecimalRun {
  std::uint64_t value = 0;
  std::size_t digits = 0;
};

DecimalRun ScanDecimal(std::string_view bytes)
{
  DecimalRun run;
  while (run.digits < bytes.size() && Digit(bytes[run.digits]) <= 9) {
    run.value = run.value * 10 + Digit(bytes[run.digits]);
    ++run.digits;
  }
  return run;
}

// The value of the token, or 0 with InOutRes set when it is malformed.
std::int64_t Convert(std::string_view token)
{
  const std::optional<std::int64_t> value = ParseIntegerToken(token);
  if (!value) {
    InOutRes = inoutcode::InvalidInput;
    return 0;
  }
  return *value;
}

// The rest of a token whose first bytes, `start`, ended the buffer: gathered
// across refills, then converted.
[[gnu::noinline]] std::int64_t ConvertGathered(std::string_view start)
{
  InputChannel& input = state.input;
  FixedText<TokenLimit> token; // a token that the buffer does not hold whole
  token.append(start);
  while (!token.full() && RefillIfExhausted() && !IsSeparator(input.Peek())) {
    token.push_back(input.Peek());
    input.Consume();
  }
  return InOutRes == 0 ? Convert(token.View()) : 0;
}

// Passes over the bytes up to 32, then takes the token (at most 255 bytes)
// and converts it. 0 when the input ends (or a Ctrl-Z comes) before a token.
// A token that ends inside the buffer is converted where it lies; one that
// runs past it is gathered first.
std::int64_t ReadEntry()
{
  InputChannel& input = state.input;
  for (;;) {
    if (!RefillIfExhausted() || input.Peek() == CtrlZ) {
      return 0;
    }
    if (!IsSeparator(input.Peek())) {
      break;
    }
    input.Consume();
  }
  const std::string_view available = input.Available();
  // A few decimal digits ended by a separator in the buffer are converted as
  // they are scanned, in one pass.
  const DecimalRun run = ScanDecimal(available);
  if (run.digits < available.size() && run.digits <= SafeDigits && IsSeparator(available[run.digits])) [[likely]] {
    input.Consume(run.digits);
    return static_cast<std::int64_t>(run.value);
  }
  const std::size_t room = std::min(available.size(), TokenLimit);
  std::size_t length = 0;
  while (length < room && !IsSeparator(available[length])) {
    ++length;
  }
  input.Consume(length);
  if (length < available.size() || length == TokenLimit) {
    return Convert(available.substr(0, length));
  }
  return ConvertGathered(available);
}

int DigitValue(char c)
{
  if (Digit(c) <= 9) {
    return static_cast<int>(Digit(c));
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return 99;
}

// Removes the base prefix from `text` and returns the base it names.
unsigned TakeBase(std::string_view& text)
{
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    return 16;
  }
  if (text.empty()) {
    return 10;
  }
  switch (text.front()) {
  case '$':
  case 'x':
  case 'X':
    text.remove_prefix(1);
    return 16;
  case '%':
    text.remove_prefix(1);
    return 2;
  case '&':
    text.remove_prefix(1);
    return 8;
  default:
    return 10;
  }
}

} // namespace

std::optional<std::int64_t> ParseIntegerToken(std::string_view text)
{
  // Sign.
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  // Base prefix.
  const unsigned base = TakeBase(text);
  // Digits, accumulated as an unsigned magnitude that must not overflow.
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    if (digit >= static_cast<int>(base)) {
      return std::nullopt;
    }
    if (__builtin_mul_overflow(magnitude, std::uint64_t{base}, &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(digit), &magnitude)) {
      return std::nullopt;
    }
  }
  // Range. In base 10 the value is signed; in the other bases it is a 64-bit
  // pattern, negated modulo 2^64 when "-" is given.
  constexpr std::uint64_t MaxPositive = 9'223'372'036'854'775'807ULL;
  if (base == 10 && magnitude > MaxPositive + (negative ? 1 : 0)) {
    return std::nullopt;
  }
  const std::uint64_t pattern = negative ? 0 - magnitude : magnitude;
  return static_cast<std::int64_t>(pattern);
}

namespace {

// A Longint keeps the low 32 bits of an entry, as two's complement.
Longint LowBits(std::int64_t entry)
{
  return static_cast<Longint>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(entry)));
}

// Every entry but the commonest (see ReadIntegerLine), each step checked at
// `site`.
[[gnu::noinline]] void ReadEntryLine(Longint& destination, StepSite site)
{
  const std::int64_t result = InOutRes == 0 ? ReadEntry() : 0;
  IOCheck(site);
  destination = LowBits(result);
  DiscardLineEndAfterRead();
  IOCheck(site);
}

} // namespace

void ReadIntegerLine(Longint& destination)
{
  // The commonest entry is a few decimal digits at the position and the LF
  // of their line, all in the buffer: nothing to pass over, no refill, and no
  // step that can fail. The line is taken whole here.
  if (InOutRes == 0) {
    const std::string_view available = state.input.Available();
    const DecimalRun run = ScanDecimal(available);
    if (run.digits > 0 && run.digits <= SafeDigits && run.digits < available.size() &&
        available[run.digits] == controlbyte::LF) [[likely]] {
      state.input.Consume(run.digits + 1);
      destination = LowBits(static_cast<std::int64_t>(run.value));
      return;
    }
  }
  ReadEntryLine(destination, CALLER_SITE());
}

} // namespace console
