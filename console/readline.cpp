// Line reads over the input channel. Every read first refills an exhausted
// buffer and refills again whenever it runs out; a refill error leaves its code
// in InOutRes and the read stops where it is.
#include "console/readline.h"

#include "bytes/copytext.h"
#include "detail/controlbytes.h"
#include "detail/fixedtext.h"
#include "detail/inputsteps.h"
#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"
#include "io/platform.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace console {

// The reads' shared steps (detail/).
using detail::DiscardLineEnd;
using detail::DiscardLineEndAfterRead;
using detail::FixedText;
using detail::RefillIfExhausted;
namespace controlbyte = detail::controlbyte;

namespace {

using controlbyte::CR;
using controlbyte::CtrlZ;
using controlbyte::LF;

bool EndsLine(char byte)
{
  // One comparison passes over every printable byte.
  return static_cast<unsigned char>(byte) <= CtrlZ && (byte == CR || byte == LF || byte == CtrlZ);
}

// The index of the first byte below CtrlZ + 1 in the eight bytes at `at`, or 8
// when there is none. CR, LF and Ctrl-Z are all below, as is nearly no byte
// of a line's text, so a line is passed over a word at a time.
std::size_t FirstLowByte(const char* at)
{
  constexpr std::uint64_t Ones = 0x0101'0101'0101'0101;
  constexpr std::uint64_t Highs = 0x8080'8080'8080'8080;
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  // A byte b below the bound has b - bound wrap to a value with its high bit
  // set, while b itself has that bit clear. The lowest byte so marked is
  // exact: a borrow travels only towards higher bytes.
  const std::uint64_t low = (word - Ones * (CtrlZ + 1)) & ~word & Highs;
  if (low == 0) {
    return sizeof word;
  }
  // The first byte in memory is the lowest of the word on every target.
  static_assert(std::endian::native == std::endian::little);
  return static_cast<std::size_t>(std::countr_zero(low)) / 8;
}

// How many of the first `room` bytes of `bytes` come before a line end or a
// Ctrl-Z. Inline, so that a read's common road makes no call.
[[gnu::always_inline]] inline std::size_t LengthBeforeLineEnd(std::string_view bytes, std::size_t room)
{
  std::size_t length = 0;
  while (room - length >= sizeof(std::uint64_t)) {
    const std::size_t low = FirstLowByte(bytes.data() + length);
    length += low;
    if (low < sizeof(std::uint64_t)) {
      if (EndsLine(bytes[length])) {
        return length;
      }
      ++length; // a tab or another control byte: part of the line
    }
  }
  while (length < room && !EndsLine(bytes[length])) {
    ++length;
  }
  return length;
}

// The commonest line: its bytes, no more than `limit` of them, then the LF
// that ends it, all in the buffer, with no error pending. Taken whole, LF
// included, and its bytes returned (they stay in the buffer until the next
// refill); empty, with nothing consumed, for any other line.
[[gnu::always_inline]] inline std::optional<std::string_view> TakeWholeLine(std::size_t limit)
{
  if (InOutRes != 0) {
    return std::nullopt;
  }
  InputChannel& input = state.input;
  const std::string_view available = input.Available();
  const std::size_t length = LengthBeforeLineEnd(available, std::min(available.size(), limit));
  if (length == available.size() || available[length] != LF) {
    return std::nullopt;
  }
  input.Consume(length + 1);
  return available.substr(0, length);
}

// Copies bytes up to the line end into `text`, at most `limit` of them in
// all. Returns whether any byte of a line was there at all.
template <typename Text>
bool CopyLine(Text& text, std::size_t limit)
{
  InputChannel& input = state.input;
  if (!RefillIfExhausted()) {
    return false;
  }
  if (input.Peek() == CtrlZ) {
    return false;
  }
  while (text.size() < limit && RefillIfExhausted()) {
    const std::string_view available = input.Available();
    const std::size_t room = std::min(available.size(), limit - text.size());
    const std::size_t length = LengthBeforeLineEnd(available, room);
    text.append(available.substr(0, length));
    input.Consume(length);
    if (length < room) {
      break; // a line end or a Ctrl-Z is at the position
    }
  }
  return true;
}

// Whether a long line's text must be converted from the input's encoding
// into the program's.
bool NeedsConversion()
{
  const platform::EncodingTags& encodings = state.encodings;
  return encodings.input != encodings.systemDefault;
}

// A long line's text, from the input's encoding into the program's.
void ToSystemEncoding(AnsiString& text)
{
  if (NeedsConversion()) {
    const platform::EncodingTags& encodings = state.encodings;
    platform::Reencode(text, encodings.input, encodings.systemDefault);
  }
}

// A whole line read that must be converted: out of line, so that the read's
// common road makes no call. True, as a line was there.
[[gnu::noinline]] bool ConvertedLine(AnsiString& text)
{
  ToSystemEncoding(text);
  return true;
}

// Every other line, step by step: gathered across refills, then its line
// end discarded, each step checked at `site`. Out of line, to keep the common
// road short.
[[gnu::noinline]] void ReadShortLineStepwise(ShortString& destination, StepSite site)
{
  FixedText<ShortString::Capacity> text;
  if (InOutRes == 0) {
    CopyLine(text, ShortString::Capacity);
  }
  destination.Assign(text.View());
  IOCheck(site);
  DiscardLineEndAfterRead();
  IOCheck(site);
}

[[gnu::noinline]] bool ReadLongLineStepwise(AnsiString& destination, StepSite site)
{
  destination.clear();
  const bool lineThere = InOutRes == 0 && CopyLine(destination, destination.max_size());
  ToSystemEncoding(destination);
  IOCheck(site);
  DiscardLineEndAfterRead();
  IOCheck(site);
  return lineThere;
}

} // namespace

void ReadShortLine(ShortString& destination)
{
  if (const std::optional<std::string_view> line = TakeWholeLine(ShortString::Capacity)) [[likely]] {
    destination.Assign(*line);
    return;
  }
  ReadShortLineStepwise(destination, CALLER_SITE());
}

bool ReadLongLine(AnsiString& destination)
{
  if (const std::optional<std::string_view> line = TakeWholeLine(destination.max_size())) [[likely]] {
    // An answer no longer than the last one (the same answer, nearly always)
    // is copied over it, without the string's own copy and its library call.
    if (line->size() <= destination.size()) [[likely]] {
      destination.erase(line->size());
      bytecopy::CopyText(destination.data(), *line);
    } else {
      destination.clear();
      destination.append(*line);
    }
    if (NeedsConversion()) [[unlikely]] {
      return ConvertedLine(destination);
    }
    return true;
  }
  return ReadLongLineStepwise(destination, CALLER_SITE());
}

void SkipLine()
{
  // Called on its own, SkipLine is the closing wait for Enter.
  platform::MarkClosingWait(true);
  DiscardLineEnd();
  platform::MarkClosingWait(false);
  IOCheck(CALLER_SITE());
}

} // namespace console
