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
#include <type_traits>

namespace console {

// The roads a statement takes, each an out-of-line call made from the
// routine that wrote the statement, so that its return address is the
// place of the statement, which a failure report names:
// - one-call statement: a statement of one text, integer or real written
//   with its line end (or a text alone) is one call that formats the item
//   and hands the whole statement to the sink in one write (what it saves
//   over the buffered road is measured in docs/performance.md).
// - buffered items: every other statement is one call per item, each
//   appending to the 256-byte buffer and checked, then one call that ends
//   the statement (the line end, the flush) and checks it.
// - overflow: an item that does not fit the buffer, or that comes while an
//   error is pending, leaves either road for one out of line, which fills
//   and writes the buffer as often as it must.
namespace detail {

// Buffered items, then the statement's end.
[[gnu::noinline]] void BufferText(std::string_view text);
[[gnu::noinline]] void BufferLongint(Longint value);
[[gnu::noinline]] void BufferReal(Double value);
[[gnu::noinline]] void EndStatement();
[[gnu::noinline]] void EndLineStatement();

// One-call statements. A text alone with no line end goes to standard
// output as it stands, without passing through the buffer.
[[gnu::noinline]] void WriteTextStatement(std::string_view text);
[[gnu::noinline]] void WriteTextLineStatement(std::string_view text);
[[gnu::noinline]] void WriteLongintLineStatement(Longint value);
[[gnu::noinline]] void WriteRealLineStatement(Double value);

template <typename Item>
concept TextItem = !std::is_same_v<Item, Longint> && !std::is_same_v<Item, Double>;

template <typename Item>
[[gnu::always_inline]] inline std::string_view TextOf(const Item& item)
{
  if constexpr (std::is_same_v<Item, ShortString>) {
    return item.View();
  } else {
    return item;
  }
}

template <typename Item>
[[gnu::always_inline]] inline void BufferItem(const Item& item)
{
  if constexpr (std::is_same_v<Item, Longint>) {
    BufferLongint(item);
  } else if constexpr (std::is_same_v<Item, Double>) {
    BufferReal(item);
  } else {
    BufferText(TextOf(item));
  }
}

template <typename Item>
[[gnu::always_inline]] inline void WriteLineStatement(const Item& item)
{
  if constexpr (std::is_same_v<Item, Longint>) {
    WriteLongintLineStatement(item);
  } else if constexpr (std::is_same_v<Item, Double>) {
    WriteRealLineStatement(item);
  } else {
    WriteTextLineStatement(TextOf(item));
  }
}

} // namespace detail

// The statements expand in the calling routine itself, so that each of the
// calls above stands in that routine, at the line of the statement.
template <typename... Items>
[[gnu::always_inline]] inline void WriteItems(const Items&... items)
{
  if constexpr (sizeof...(Items) == 1 && (detail::TextItem<Items> && ...)) {
    detail::WriteTextStatement(detail::TextOf(items)...);
  } else {
    (detail::BufferItem(items), ...);
    detail::EndStatement();
  }
}

template <typename... Items>
[[gnu::always_inline]] inline void WriteLineItems(const Items&... items)
{
  if constexpr (sizeof...(Items) == 1) {
    detail::WriteLineStatement(items...);
  } else {
    (detail::BufferItem(items), ...);
    detail::EndLineStatement();
  }
}

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::WriteItems;
using console::WriteLineItems;
