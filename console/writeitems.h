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

// A statement of one item, the commonest kind, is one call: the item and its
// check, then the statement end and its check, as above. A text alone with
// no line end goes to standard output as it stands, without passing through
// the buffer.
[[gnu::noinline]] void WriteSoleItem(std::string_view text);
[[gnu::noinline]] void WriteSoleItem(Longint value);
[[gnu::noinline]] void WriteSoleItem(Double value);
[[gnu::noinline]] void WriteLineSoleItem(std::string_view text);
[[gnu::noinline]] void WriteLineSoleItem(Longint value);
[[gnu::noinline]] void WriteLineSoleItem(Double value);
[[gnu::always_inline]] inline void WriteSoleItem(const ShortString& text)
{
  WriteSoleItem(text.View());
}
[[gnu::always_inline]] inline void WriteLineSoleItem(const ShortString& text)
{
  WriteLineSoleItem(text.View());
}

// The statements expand in the calling routine itself, so that each of the
// calls above stands in that routine, at the line of the statement.
template <typename... Items>
[[gnu::always_inline]] inline void WriteItems(const Items&... items)
{
  if constexpr (sizeof...(Items) == 1) {
    WriteSoleItem(items...);
  } else {
    (WriteItem(items), ...);
    EndStatement();
  }
}

template <typename... Items>
[[gnu::always_inline]] inline void WriteLineItems(const Items&... items)
{
  if constexpr (sizeof...(Items) == 1) {
    WriteLineSoleItem(items...);
  } else {
    (WriteItem(items), ...);
    EndLineStatement();
  }
}
