// Write statements: WriteItems and WriteLineItems.
//
// A statement writes its items in order (a text as stored, a Longint in
// decimal, a Double in the 24-character real form), then, for WriteLineItems,
// CR LF, then flushes: one write to standard output per statement unless it
// outgrows the 256-byte buffer. Every item and the statement end are checked
// at once (IOCheck): a statement whose write fails does not return.
#pragma once

#include "console/shortstring.h"
#include "console/types.h"

#include <string_view>

// One item, then its check. These are never inlined: the return address of
// each call is the place of the statement in the routine that wrote it, and a
// failure report names that place.
[[gnu::noinline]] void WriteItem(std::string_view text);
[[gnu::noinline]] void WriteItem(Longint value);
[[gnu::noinline]] void WriteItem(Double value);
[[gnu::always_inline]] inline void WriteItem(const ShortString& text)
{
  WriteItem(text.View());
}

// The end of a statement, then its check: the flush alone, or the line end
// and the flush.
[[gnu::noinline]] void EndStatement();
[[gnu::noinline]] void EndLineStatement();

// The statements expand in the calling routine itself, so that each of the
// calls above stands in that routine, at the line of the statement.
template <typename... Items>
[[gnu::always_inline]] inline void WriteItems(const Items&... items)
{
  (WriteItem(items), ...);
  EndStatement();
}

template <typename... Items>
[[gnu::always_inline]] inline void WriteLineItems(const Items&... items)
{
  (WriteItem(items), ...);
  EndLineStatement();
}
