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

// Appends an item's bytes unless an error is pending. True when they went
// into the buffer with no write: then there is nothing to check.
[[gnu::always_inline]] inline bool Appended(std::string_view bytes)
{
  return InOutRes == 0 && console.output.Append(bytes);
}

} // namespace

// Each operation takes its site (CALLER_SITE) only where it checks: the
// return address is then read on the failure road alone.

void WriteItem(std::string_view text)
{
  if (!Appended(text)) {
    IOCheck(CALLER_SITE());
  }
}

void WriteItem(Longint value)
{
  LongintText digits;
  if (!Appended(FormatLongint(value, digits))) {
    IOCheck(CALLER_SITE());
  }
}

void WriteItem(Double value)
{
  if (!Appended(FormatReal(value).View())) {
    IOCheck(CALLER_SITE());
  }
}

void EndStatement(bool endLine)
{
  if (InOutRes != 0 || !console.output.EndStatement(endLine)) {
    IOCheck(CALLER_SITE());
  }
}
