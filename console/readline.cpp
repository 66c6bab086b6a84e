// Line reads over the input channel. Every read first refills an exhausted
// buffer and refills again whenever it runs out; a refill error leaves its code
// in InOutRes and the read stops where it is.
#include "console/readline.h"

#include "controlbytes.h"
#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"
#include "io/platform.h"
#include "linediscard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

using controlbyte::CR;
using controlbyte::CtrlZ;
using controlbyte::LF;

bool EndsLine(char byte)
{
  // One comparison passes over every printable byte.
  return static_cast<unsigned char>(byte) <= CtrlZ && (byte == CR || byte == LF || byte == CtrlZ);
}

// How many of the first `room` bytes of `bytes` come before a line end or a
// Ctrl-Z.
std::size_t LengthBeforeLineEnd(std::string_view bytes, std::size_t room)
{
  std::size_t length = 0;
  while (length < room && !EndsLine(bytes[length])) {
    ++length;
  }
  return length;
}

// The rest of the line when the buffer holds all of it that a read takes:
// the bytes before a line end or a Ctrl-Z in the buffer, or its first `limit`
// bytes. Empty when the line goes on beyond the buffer.
[[gnu::always_inline]] inline std::optional<std::string_view> LineInBuffer(std::size_t limit)
{
  const std::string_view available = console.input.Available();
  const std::size_t length = LengthBeforeLineEnd(available, std::min(available.size(), limit));
  if (length == available.size() && length < limit) {
    return std::nullopt;
  }
  return available.substr(0, length);
}

// The bytes of a short line, gathered without allocating.
class ShortLineText {
public:
  std::size_t size() const { return length_; }
  void append(std::string_view bytes)
  {
    std::copy(bytes.begin(), bytes.end(), chars_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += bytes.size();
  }
  std::string_view View() const { return {chars_.data(), length_}; }

private:
  std::array<char, ShortString::Capacity> chars_;
  std::size_t length_ = 0;
};

// Copies bytes up to the line end into `text`, at most `limit` of them in
// all. Returns whether any byte of a line was there at all.
template <typename Text>
bool CopyLine(Text& text, std::size_t limit)
{
  InputChannel& input = console.input;
  if (!input.RefillIfExhausted()) {
    return false;
  }
  if (input.Peek() == CtrlZ) {
    return false;
  }
  while (text.size() < limit && input.RefillIfExhausted()) {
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

// A line that runs past the buffer, gathered across refills: the rare roads
// of the two line reads, kept out of their common one.
[[gnu::noinline]] void GatherShortLine(ShortString& destination)
{
  ShortLineText text;
  CopyLine(text, ShortString::Capacity);
  destination.Assign(text.View());
}

[[gnu::noinline]] bool GatherLongLine(AnsiString& destination)
{
  destination.clear();
  return CopyLine(destination, destination.max_size());
}

} // namespace

void DiscardLineEndSlowly()
{
  if (InOutRes != 0) {
    return;
  }
  InputChannel& input = console.input;
  if (!input.RefillIfExhausted() || input.Peek() == CtrlZ) {
    return;
  }
  for (;;) {
    const char byte = input.Peek();
    input.Consume();
    if (byte == LF) {
      return;
    }
    if (!input.RefillIfExhausted() || input.Peek() == CtrlZ) {
      return;
    }
    if (byte == CR) {
      if (input.Peek() == LF) {
        input.Consume();
      }
      return;
    }
  }
}

void ReadShortLine(ShortString& destination)
{
  if (InOutRes != 0) {
    destination.Assign({});
  } else if (const std::optional<std::string_view> line = LineInBuffer(ShortString::Capacity)) {
    destination.Assign(*line);
    console.input.Consume(line->size());
  } else {
    GatherShortLine(destination);
  }
  IOCheck(CALLER_SITE());
  DiscardLineEnd();
  IOCheck(CALLER_SITE());
}

bool ReadLongLine(AnsiString& destination)
{
  InputChannel& input = console.input;
  bool lineThere = false;
  if (InOutRes != 0) {
    destination.clear();
  } else if (const std::optional<std::string_view> line = LineInBuffer(destination.max_size());
             line && input.Peek() != CtrlZ) {
    destination.clear(); // then append: a shorter road than assign
    destination.append(*line);
    input.Consume(line->size());
    lineThere = true;
  } else {
    lineThere = GatherLongLine(destination);
  }
  const platform::EncodingTags& encodings = console.encodings;
  if (encodings.input != encodings.systemDefault) {
    platform::Reencode(destination, encodings.input, encodings.systemDefault);
  }
  IOCheck(CALLER_SITE());
  DiscardLineEnd();
  IOCheck(CALLER_SITE());
  return lineThere;
}

void SkipLine()
{
  DiscardLineEnd();
  IOCheck(CALLER_SITE());
}
