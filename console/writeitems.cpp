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

using LongintText = std::array<char, 11>;

// "-" before a negative number, then the digits of the magnitude.
std::string_view FormatLongint(Longint value, LongintText& buffer)
{
  // The magnitude of -2147483648 does not fit a Longint, but fits 32 bits
  // unsigned.
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = value < 0 ? 0U - bits : bits;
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

// The end of a statement and its check.
[[gnu::always_inline]] inline void EndItems(bool endLine, StepSite site)
{
  if (InOutRes != 0 || !console.output.EndStatement(endLine)) {
    IOCheck(site);
  }
}

// Writes a statement of one item at once, as nearly every one can be: true
// when it is written. False when it could not be, or when its write failed
// (InOutRes then says so).
[[gnu::always_inline]] inline bool WrittenAtOnce(std::string_view bytes, bool endLine)
{
  OutputChannel& output = console.output;
  return InOutRes == 0 && output.FitsStatement(bytes) && output.WriteStatement(bytes, endLine);
}

// A statement of one item that was not written at once: the item, then the
// end, each checked at `site`. After a failed write the item's check reports
// it. Out of line, to keep the common road short.
[[gnu::noinline]] void WriteThroughBuffer(std::string_view bytes, bool endLine, StepSite site)
{
  AppendItem(bytes, site);
  EndItems(endLine, site);
}

// A statement of one item: nearly always written at once; otherwise, or
// after its write failed, the item and the end step by step. It is always
// inlined into the statement's own function, so that CALLER_SITE there is
// that function's return address, read on the rare road only.
[[gnu::always_inline]] inline void WriteStatementOf(std::string_view bytes, bool endLine)
{
  if (!WrittenAtOnce(bytes, endLine)) [[unlikely]] {
    WriteThroughBuffer(bytes, endLine, CALLER_SITE());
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
  EndItems(false, CALLER_SITE());
}

void EndLineStatement()
{
  EndItems(true, CALLER_SITE());
}

void WriteSoleItem(std::string_view text)
{
  WriteStatementOf(text, false);
}

void WriteSoleItem(Longint value)
{
  LongintText digits;
  WriteStatementOf(FormatLongint(value, digits), false);
}

void WriteSoleItem(Double value)
{
  WriteStatementOf(FormatReal(value).View(), false);
}

void WriteLineSoleItem(std::string_view text)
{
  WriteStatementOf(text, true);
}

void WriteLineSoleItem(Longint value)
{
  LongintText digits;
  WriteStatementOf(FormatLongint(value, digits), true);
}

void WriteLineSoleItem(Double value)
{
  WriteStatementOf(FormatReal(value).View(), true);
}
