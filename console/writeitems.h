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

#include <initializer_list>
#include <string_view>

// One item of a write statement.
class Item {
public:
  enum class Kind { Text, Integer, Real };

  // Implicit on purpose: the items of a statement are written as they are.
  Item(std::string_view text) : kind_(Kind::Text), text_(text) {}
  Item(const char* text) : Item(std::string_view{text}) {}
  Item(const ShortString& text) : Item(text.View()) {}
  Item(Longint value) : kind_(Kind::Integer), integer_(value) {}
  Item(Double value) : kind_(Kind::Real), real_(value) {}

  Kind GetKind() const { return kind_; }
  std::string_view Text() const { return text_; }
  Longint Integer() const { return integer_; }
  Double Real() const { return real_; }

private:
  Kind kind_;
  union { // the one that kind_ names
    std::string_view text_;
    Longint integer_;
    Double real_;
  };
};

// One write statement. Not inlined: its return address is the place of the
// statement in the routine that wrote it, which a failure report names.
[[gnu::noinline]] void WriteStatement(std::initializer_list<Item> items, bool endLine);

// The two statements expand in the calling routine itself, so that the call of
// WriteStatement, and with it the reported place, stands in that routine.
template <typename... Items>
[[gnu::always_inline]] inline void WriteItems(const Items&... items)
{
  WriteStatement({Item(items)...}, false);
}

template <typename... Items>
[[gnu::always_inline]] inline void WriteLineItems(const Items&... items)
{
  WriteStatement({Item(items)...}, true);
}
