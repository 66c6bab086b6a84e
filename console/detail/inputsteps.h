// The steps every read takes on the input channel: making a byte available,
// and discarding the rest of a line. A failed refill becomes the pending
// code here, and nowhere else; a read that finds an error pending stops.
#pragma once

#include "controlbytes.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"

namespace console::detail {

// Refills the exhausted buffer unless an error is pending; true when a byte
// came. A failed read leaves its code in InOutRes.
bool RefillUnlessPending();

// Makes a byte available, reading from the device when the buffer is
// exhausted; false at the end of input or when an error is pending.
inline bool RefillIfExhausted()
{
  return !state.input.Exhausted() ? InOutRes == 0 : RefillUnlessPending();
}

// Discards input up to and including the next line end; stops without
// consuming at a Ctrl-Z, at the end of input, or when an error is pending.
void DiscardLineEndSlowly();

// Takes the LF at the position, where a read has nearly always stopped;
// whether it was there (in the buffer, with no error pending).
[[gnu::always_inline]] inline bool TakeLineFeed()
{
  InputChannel& input = state.input;
  if (InOutRes == 0 && !input.Exhausted() && input.Peek() == controlbyte::LF) [[likely]] {
    input.Consume();
    return true;
  }
  return false;
}

// DiscardLineEndSlowly, the commonest line end taken here.
inline void DiscardLineEnd()
{
  if (!TakeLineFeed()) {
    DiscardLineEndSlowly();
  }
}

// The same after the value of a read, which has refilled as it needed: when
// that read met the end of input, the end ends the whole read. Another
// refill would find the end again on a file or a pipe, but on a terminal it
// would wait for the next line, typed for the next read, and throw it away.
// The next read asks the device again: the end is not remembered.
inline void DiscardLineEndAfterRead()
{
  if (!TakeLineFeed() && !state.input.LastRefillWasEmpty()) {
    DiscardLineEndSlowly();
  }
}

} // namespace console::detail
