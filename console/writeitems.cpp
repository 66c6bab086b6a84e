// Write statements: each item goes into the output buffer and is checked;
// the statement end (line end and flush) is written and checked last.
#include "console/writeitems.h"

#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"
#include "realform/decimaldigits.h"
#include "realform/formatreal.h"

#include <array>
#include <cstdint>

namespace {

// "-" before a negative number, then the digits of the magnitude.
using LongintText = std::array<char, 11>;

std::string_view FormatLongint(Longint value, LongintText& buffer)
{
  // The magnitude of -2147483648 does not fit a Longint: work in 64 bits.
  const std::int64_t wide = value;
  const auto magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  char* const end = buffer.data() + buffer.size();
  char* start = WriteDecimalDigits(magnitude, end);
  if (value < 0) {
    *--start = '-';
  }
  return {start, static_cast<std::size_t>(end - start)};
}

// An item that does not fit the buffer, or that comes while an error is
// pending: the rare road, out of line.
[[gnu::noinline]] void AppendBeyondBuffer(std::string_view bytes, StepSite site)
{
  if (InOutRes == 0) {
    console.output.Append(bytes);
  }
  IOCheck(site);
}

// Appends an item's bytes. The common road (no error pending, room in the
// buffer) needs no check; the other one is taken with the item's site, as
// the last thing the item does.
[[gnu::always_inline]] inline void AppendItem(std::string_view bytes, StepSite site)
{
  if (InOutRes != 0 || !console.output.AppendInBuffer(bytes)) [[unlikely]] {
    AppendBeyondBuffer(bytes, site);
  }
}

} // namespace

// The site (CALLER_SITE) is the return address into the routine that wrote
// the statement: reading it costs one load.

void WriteItem(std::string_view text)
{
  AppendItem(text, CALLER_SITE());
}

void WriteItem(Longint value)
{
  LongintText digits;
  AppendItem(FormatLongint(value, digits), CALLER_SITE());
}

void WriteItem(Double value)
{
  AppendItem(FormatReal(value).View(), CALLER_SITE());
}

void EndStatement()
{
  if (InOutRes != 0 || !console.output.EndStatement(false)) {
    IOCheck(CALLER_SITE());
  }
}

void EndLineStatement()
{
  if (InOutRes != 0 || !console.output.EndStatement(true)) {
    IOCheck(CALLER_SITE());
  }
}
