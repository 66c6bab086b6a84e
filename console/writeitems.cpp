// Write statements: each item goes into the output buffer and is checked,
// then the statement end (line end and flush) is written and checked.
#include "console/writeitems.h"

#include "console/consolechannel.h"
#include "console/formatreal.h"
#include "console/inoutres.h"
#include "console/iocheck.h"

#include <array>

namespace {

// "-" before a negative number, then the digits of the magnitude.
std::string_view FormatLongint(Longint value, std::array<char, 11>& buffer)
{
  // The magnitude of -2147483648 does not fit a Longint: work in 64 bits.
  const std::int64_t wide = value;
  std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  std::size_t start = buffer.size();
  do {
    buffer[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) {
    buffer[--start] = '-';
  }
  return {buffer.data() + start, buffer.size() - start};
}

void WriteItem(const Item& item)
{
  if (InOutRes != 0) {
    return;
  }
  ConsoleChannel& output = OutputChannel();
  switch (item.GetKind()) {
  case Item::Kind::Text:
    output.Append(item.Text());
    break;
  case Item::Kind::Integer: {
    std::array<char, 11> digits;
    output.Append(FormatLongint(item.Integer(), digits));
    break;
  }
  case Item::Kind::Real:
    output.Append(FormatReal(item.Real()).View());
    break;
  }
}

void EndStatement(bool endLine)
{
  if (InOutRes != 0) {
    return;
  }
  ConsoleChannel& output = OutputChannel();
  if (endLine) {
    output.Append(ConsoleChannel::LineEnd);
  }
  if (InOutRes == 0) {
    output.Flush();
  }
}

} // namespace

void WriteStatement(std::initializer_list<Item> items, bool endLine)
{
  const StepSite site = CALLER_SITE();
  for (const Item& item : items) {
    WriteItem(item);
    IOCheck(site);
  }
  EndStatement(endLine);
  IOCheck(site);
}
