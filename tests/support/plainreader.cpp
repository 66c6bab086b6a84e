// The plain reference reads; see plainreader.h.
#include "support/plainreader.h"

using namespace console;

// The sign comes off first, then the base prefix, so "-$10" gives -16. A token with no digits
// left, such as "-" or "0x", is malformed.
std::optional<std::int64_t> PlainParse(std::string_view token)
{
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
    negative = token[at] == '-';
    ++at;
  }
  unsigned base = 10;
  const std::string_view rest = token.substr(at);
  if (rest.substr(0, 2) == "0x" || rest.substr(0, 2) == "0X") {
    base = 16;
    at += 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    at += 1;
  } else if (!rest.empty() && rest[0] == '%') {
    base = 2;
    at += 1;
  } else if (!rest.empty() && rest[0] == '&') {
    base = 8;
    at += 1;
  }
  if (at == token.size()) {
    return std::nullopt;
  }
  __extension__ typedef unsigned __int128 Wide;
  // Decimal ends at 2^63 - 1, or at 2^63 after a minus; the other bases may fill all 64 bits, so
  // "$FFFFFFFFFFFFFFFF" gives -1. Because the limit is checked after every digit, the next
  // multiplication starts below 2^64 and fits in 128 bits.
  const Wide limit = base == 10 ? (Wide{1} << 63) - (negative ? 0 : 1) : (Wide{1} << 64) - 1;
  Wide magnitude = 0;
  for (; at < token.size(); ++at) {
    const char c = token[at];
    unsigned digit = 99;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    }
    if (digit >= base) {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  const auto pattern = static_cast<std::uint64_t>(magnitude);
  // Negated as unsigned, since 2^63 itself does not fit in int64_t.
  return static_cast<std::int64_t>(negative ? ~pattern + 1 : pattern);
}

Longint Low32Bits(std::int64_t value)
{
  return static_cast<Longint>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

void PlainReader::SkipLine()
{
  if (AtEnd()) {
    return;
  }
  for (;;) {
    const char b = input_[at_++];
    // A CR just before the end returns here, so the look for its LF below has a byte to read.
    if (b == '\n' || AtEnd()) {
      return;
    }
    if (b == '\r') {
      if (input_[at_] == '\n') {
        ++at_;
      }
      return;
    }
  }
}

std::pair<std::string, bool> PlainReader::Line(std::size_t limit)
{
  const bool there = !AtEnd();
  std::string text;
  while (!AtEnd() && input_[at_] != '\r' && input_[at_] != '\n' && text.size() < limit) {
    text += input_[at_++];
  }
  // Also drops what `limit` cut off: "abcdef\n" with limit 3 gives "abc" and consumes seven bytes.
  SkipLine();
  return {text, there};
}

std::optional<Longint> PlainReader::Integer()
{
  // Line ends count as blanks here, so empty lines are passed over; at the end of the input the
  // token stays empty and the value is 0.
  while (!AtEnd() && static_cast<unsigned char>(input_[at_]) <= 32) {
    ++at_;
  }
  std::string token;
  while (!AtEnd() && static_cast<unsigned char>(input_[at_]) > 32 && token.size() < 255) {
    token += input_[at_++];
  }
  std::int64_t value = 0;
  if (!token.empty()) {
    const std::optional<std::int64_t> parsed = PlainParse(token);
    if (!parsed) {
      // A malformed entry leaves the rest of its line unread.
      return std::nullopt;
    }
    value = *parsed;
  }
  SkipLine();
  return Low32Bits(value);
}
