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

namespace {

using controlbyte::CR;
using controlbyte::CtrlZ;
using controlbyte::LF;

bool EndsLine(char byte)
{
  return byte == CR || byte == LF || byte == CtrlZ;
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
    const std::size_t length = static_cast<std::size_t>(
        std::find_if(available.begin(), available.begin() + static_cast<std::ptrdiff_t>(room), EndsLine) -
        available.begin());
    text.append(available.substr(0, length));
    input.Consume(length);
    if (length < room) {
      break; // a line end or a Ctrl-Z is at the position
    }
  }
  return true;
}

} // namespace

void DiscardLineEnd()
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
  const StepSite site = CALLER_SITE();
  ShortLineText text;
  if (InOutRes == 0) {
    CopyLine(text, ShortString::Capacity);
  }
  destination = ShortString{text.View()};
  IOCheck(site);
  DiscardLineEnd();
  IOCheck(site);
}

bool ReadLongLine(AnsiString& destination)
{
  const StepSite site = CALLER_SITE();
  destination.clear();
  const bool lineThere = InOutRes == 0 && CopyLine(destination, destination.max_size());
  const platform::EncodingTags& encodings = console.encodings;
  if (encodings.input != encodings.systemDefault) {
    platform::Reencode(destination, encodings.input, encodings.systemDefault);
  }
  IOCheck(site);
  DiscardLineEnd();
  IOCheck(site);
  return lineThere;
}

void SkipLine()
{
  const StepSite site = CALLER_SITE();
  DiscardLineEnd();
  IOCheck(site);
}
