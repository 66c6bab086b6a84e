// The steps every read takes on the input channel; see detail/inputsteps.h.
#include "detail/inputsteps.h"

#include "detail/controlbytes.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"

namespace console::detail {

// A false result with InOutRes still 0 means end of input; a failed read leaves its code there,
// and a code already pending prevents the read.
bool RefillUnlessPending()
{
  if (InOutRes != 0) {
    return false;
  }
  InputChannel& input = state.input;
  if (const std::uint16_t error = input.Refill(); error != 0) [[unlikely]] {
    InOutRes = error;
    return false;
  }
  return !input.Exhausted();
}

void DiscardLineEndSlowly()
{
  using controlbyte::CR;
  using controlbyte::CtrlZ;
  using controlbyte::LF;
  if (InOutRes != 0) {
    return;
  }
  InputChannel& input = state.input;
  // Ctrl-Z is only peeked at, never consumed, so it stays in the channel.
  if (!RefillIfExhausted() || input.Peek() == CtrlZ) {
    return;
  }
  for (;;) {
    const char byte = input.Peek();
    input.Consume();
    if (byte == LF) {
      return;
    }
    // This precedes the CR test because a CR may be byte 256 of a full buffer, its LF arriving
    // only with the next refill.
    if (!RefillIfExhausted() || input.Peek() == CtrlZ) {
      return;
    }
    if (byte == CR) {
      if (input.Peek() == LF) {
        input.Consume();
      }
      return;
    }
  }
}

} // namespace console::detail
