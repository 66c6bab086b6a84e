// Write statements: each item goes into the output buffer and is checked;
// the statement end (line end and flush) is written and checked last. A
// write the channel reports failed becomes the pending code here (Disk
// Full), and the check at the statement's site then raises it.
#include "console/writeitems.h"

#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "io/consolestate.h"
#include "realform/decimaldigits.h"
#include "realform/formatreal.h"

#include <array>
#include <cstdint>

namespace console {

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

// The one place where the channel's outcome becomes the pending code: a
// write that was not all taken is Disk Full.
void NoteWritten(bool written)
{
  if (!written) [[unlikely]] {
    InOutRes = inoutcode::DiskFull;
  }
}

// An item that does not fit the buffer, or that comes while an error is
// pending: the overflow road, out of line.
[[gnu::noinline]] void AppendOverflowingItem(std::string_view bytes, StepSite site)
{
  if (InOutRes == 0) {
    NoteWritten(state.output.Append(bytes));
  }
  IOCheck(site);
}

// Appends an item's bytes. The common road (no error pending, room in the
// buffer) needs no check; the other one is taken with the item's site, as
// the last thing the item does.
[[gnu::always_inline]] inline void AppendItem(std::string_view bytes, StepSite site)
{
  if (InOutRes != 0 || !state.output.AppendInBuffer(bytes)) [[unlikely]] {
    AppendOverflowingItem(bytes, site);
  }
}

// The end of a statement and its check.
[[gnu::always_inline]] inline void EndItems(bool endLine, StepSite site)
{
  if (InOutRes == 0) {
    NoteWritten(state.output.FlushStatement(endLine));
  }
  IOCheck(site);
}

// A one-call statement whose write failed: raised at its own site.
[[gnu::noinline]] [[noreturn]] void FailStatement(StepSite site)
{
  NoteWritten(false);
  RaisePendingError(site);
}

// A statement of one item that cannot be written at once (it does not fit,
// bytes are left in the buffer, or an error is pending): the item, then the
// end, each checked at `site`. Out of line, to keep the common road short.
[[gnu::noinline]] void WriteThroughBuffer(std::string_view bytes, bool endLine, StepSite site)
{
  AppendItem(bytes, site);
  EndItems(endLine, site);
}

// A statement of one item: nearly always written at once. It is always
// inlined into the statement's own function, so that CALLER_SITE there is
// that function's return address, read on the rare roads only.
[[gnu::always_inline]] inline void WriteStatementOf(std::string_view bytes, bool endLine)
{
  OutputChannel& output = state.output;
  if (InOutRes == 0 && output.FitsStatement(bytes)) [[likely]] {
    if (!output.WriteStatement(bytes, endLine)) [[unlikely]] {
      FailStatement(CALLER_SITE());
    }
    return;
  }
  WriteThroughBuffer(bytes, endLine, CALLER_SITE());
}

} // namespace

// The site (CALLER_SITE) is the return address into the routine that wrote
// the statement: reading it costs one load.
namespace detail {

void BufferText(std::string_view text)
{
  AppendItem(text, CALLER_SITE());
}

void BufferLongint(Longint value)
{
  LongintText digits;
  AppendItem(FormatLongint(value, digits), CALLER_SITE());
}

void BufferReal(Double value)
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

void WriteTextStatement(std::string_view text)
{
  WriteStatementOf(text, false);
}

void WriteTextLineStatement(std::string_view text)
{
  WriteStatementOf(text, true);
}

void WriteLongintLineStatement(Longint value)
{
  LongintText digits;
  WriteStatementOf(FormatLongint(value, digits), true);
}

void WriteRealLineStatement(Double value)
{
  WriteStatementOf(FormatReal(value).View(), true);
}

} // namespace detail

} // namespace console
