// The console's reads on arbitrary input delivered in refills of arbitrary
// size, in an order of reads the data chooses, against a plain reference that
// reads the same input from one string with no buffer at all. Both must give
// the same values and leave the input at the same place; no read may pass a
// Ctrl-Z; a short line keeps at most 255 bytes.
//
// Data: byte 0 gives the refill size (1 to 256), bytes 1 to 8 the reads (two
// bits each), the rest is standard input.
#include "console/readinteger.h"
#include "console/readline.h"
#include "failure/raise.h"
#include "io/consolestate.h"
#include "support/fakestreams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
  if (!condition) {
    std::abort();
  }
}

struct Malformed {};

void ThrowMalformed(const RaisedFailure& /*failure*/)
{
  throw Malformed{};
}

// A deliberately plain parser of the number syntax: every rule spelled out,
// the magnitude kept in 128 bits and compared with the limits at the end.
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
  return static_cast<std::int64_t>(negative ? ~pattern + 1 : pattern);
}

// The reads on one string, with no refills: the reference.
class PlainReader {
public:
  explicit PlainReader(std::string_view input) : input_(input) {}

  std::size_t Position() const { return at_; }

  void SkipLine()
  {
    if (AtEnd()) {
      return;
    }
    for (;;) {
      const char b = input_[at_++];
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

  std::pair<std::string, bool> Line(std::size_t limit)
  {
    const bool there = !AtEnd();
    std::string text;
    while (!AtEnd() && input_[at_] != '\r' && input_[at_] != '\n' && text.size() < limit) {
      text += input_[at_++];
    }
    SkipLine();
    return {text, there};
  }

  // Empty when the entry is malformed.
  std::optional<Longint> Integer()
  {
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
        return std::nullopt;
      }
      value = *parsed;
    }
    SkipLine();
    return static_cast<Longint>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
  }

private:
  // The end of the input, or a Ctrl-Z, which is never passed.
  bool AtEnd() const { return at_ == input_.size() || input_[at_] == '\x1a'; }

  std::string_view input_;
  std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 9) {
    return 0;
  }
  const std::size_t chunk = std::size_t{data[0]} + 1;
  std::uint64_t reads = 0;
  for (std::size_t i = 1; i <= 8; ++i) {
    reads = reads << 8 | data[i];
  }
  const std::string_view input{reinterpret_cast<const char*>(data) + 9, size - 9};
  const std::size_t firstCtrlZ = input.find('\x1a');

  ScriptedSource source{input, chunk};
  RecordingSink sink;
  OpenConsole(source, sink, {65001, 65001, 65001});
  SetFailureHandler(ThrowMalformed);
  PlainReader plain{input};

  for (int step = 0; step < 32; ++step, reads >>= 2) {
    switch (reads & 3) {
    case 0: {
      ShortString line;
      ReadShortLine(line);
      const auto [text, there] = plain.Line(ShortString::Capacity);
      Require(line.View() == text && line.Length() <= ShortString::Capacity);
      break;
    }
    case 1: {
      AnsiString line;
      const bool there = ReadLongLine(line);
      const auto [text, plainThere] = plain.Line(std::string::npos);
      Require(line == text && there == plainThere);
      break;
    }
    case 2: {
      Longint value = 12345;
      const std::optional<Longint> expected = plain.Integer();
      try {
        ReadIntegerLine(value);
        Require(expected && value == *expected);
      } catch (const Malformed&) {
        Require(!expected && value == 12345);
        return 0; // a program ends here
      }
      break;
    }
    default:
      SkipLine();
      plain.SkipLine();
      break;
    }
    const std::size_t consumed = source.Delivered() - console.input.Available().size();
    Require(consumed == plain.Position());
    Require(firstCtrlZ == std::string_view::npos || consumed <= firstCtrlZ);
  }
  return 0;
}
