// The discarding of the rest of an input line, shared by every read.
#pragma once

#include "controlbytes.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"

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
