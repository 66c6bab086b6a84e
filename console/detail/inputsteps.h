// The steps every read takes on the input channel: making a byte available,
// and discarding the rest of a line. A failed refill becomes the pending
// code here, and nowhere else; a read that finds an error pending stops.
#pragma once

#include "controlbytes.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"

// Refills the exhausted buffer unless an error is pending; true when a byte
// came. A failed read leaves its code in InOutRes.
bool RefillUnlessPending();

// Makes a byte available, reading from the device when the buffer is
// exhausted; false at the end of input or when an error is pending.
inline bool RefillIfExhausted()
{
  return !console.input.Exhausted() ? InOutRes == 0 : RefillUnlessPending();
}

// Discards input up to and including the next line end; stops without
// consuming at a Ctrl-Z, at the end of input, or when an error is pending.
void DiscardLineEndSlowly();

// The same; a read has nearly always stopped at a LF already in the buffer,
// and then takes it here.
inline void DiscardLineEnd()
{
  InputChannel& input = console.input;
  if (InOutRes == 0 && !input.Exhausted() && input.Peek() == controlbyte::LF) [[likely]] {
    input.Consume();
    return;
  }
  DiscardLineEndSlowly();
}
