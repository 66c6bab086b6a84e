// The console of the program; see consolestate.h.
#include "io/consolestate.h"

namespace console {

constinit ConsoleState state;

void OpenConsole(ByteSource& input, ByteSink& output, const platform::EncodingTags& encodings)
{
  state.input.Open(input);
  state.output.Open(output);
  state.encodings = encodings;
}

} // namespace console
