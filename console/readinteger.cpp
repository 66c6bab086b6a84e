// Integer entries: finding the token on the input channel, then converting it
// in visible stages (sign, base prefix, digits, range).
#include "console/readinteger.h"

#include "controlbytes.h"
#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"
#include "linediscard.h"

#include <array>

namespace {

using controlbyte::CtrlZ;

constexpr std::size_t TokenLimit = 255;

bool IsSeparator(char byte)
{
  return static_cast<unsigned char>(byte) <= 32;
}

// The token, at most 255 bytes; empty when the input ends (or a Ctrl-Z comes)
// before one starts.
class Token {
public:
  std::string_view View() const { return {chars_.data(), length_}; }
  bool Full() const { return length_ == TokenLimit; }
  void Add(char byte) { chars_[length_++] = byte; }

private:
  std::array<char, TokenLimit> chars_;
  std::size_t length_ = 0;
};

Token FindToken()
{
  InputChannel& input = console.input;
  Token token;
  for (;;) {
    if (!input.RefillIfExhausted() || input.Peek() == CtrlZ) {
      return token; // the input ended before a token
    }
    if (!IsSeparator(input.Peek())) {
      break;
    }
    input.Consume();
  }
  do {
    token.Add(input.Peek());
    input.Consume();
  } while (!token.Full() && input.RefillIfExhausted() && !IsSeparator(input.Peek()));
  return token;
}

int DigitValue(char c)
{
  if (c >= '0' && c <= '9') {
    return c - '0';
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

void ReadIntegerLine(Longint& destination)
{
  const StepSite site = CALLER_SITE();
  std::int64_t result = 0;
  if (InOutRes == 0) {
    const Token token = FindToken();
    if (InOutRes == 0 && !token.View().empty()) {
      const std::optional<std::int64_t> value = ParseIntegerToken(token.View());
      if (value) {
        result = *value;
      } else {
        InOutRes = inoutcode::InvalidInput;
      }
    }
  }
  IOCheck(site);
  // A Longint keeps the low 32 bits of the entry, as two's complement.
  destination = static_cast<Longint>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(result)));
  DiscardLineEnd();
  IOCheck(site);
}
