// Write statements: each item goes into the output buffer and is checked;
// the statement end (line end and flush) is written and checked last.
#include "console/writeitems.h"

#include "console/consolechannel.h"
#include "console/formatreal.h"
#include "console/inoutres.h"
#include "console/iocheck.h"

#include <array>
#include <cstdint>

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

void Append(std::string_view bytes)
{
  if (InOutRes == 0) {
    OutputChannel().Append(bytes);
  }
}

} // namespace

void WriteItem(std::string_view text)
{
  const StepSite site = CALLER_SITE();
  Append(text);
  IOCheck(site);
}

void WriteItem(Longint value)
{
  const StepSite site = CALLER_SITE();
  std::array<char, 11> digits;
  Append(FormatLongint(value, digits));
  IOCheck(site);
}

void WriteItem(Double value)
{
  const StepSite site = CALLER_SITE();
  Append(FormatReal(value).View());
  IOCheck(site);
}

void EndStatement(bool endLine)
{
  const StepSite site = CALLER_SITE();
  if (endLine) {
    Append(ConsoleChannel::LineEnd);
  }
  if (InOutRes == 0) {
    OutputChannel().Flush();
  }
  IOCheck(site);
}
