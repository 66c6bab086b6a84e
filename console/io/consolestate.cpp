// The console of the program; see consolestate.h.
#include "io/consolestate.h"

constinit ConsoleState console;

void OpenConsole(ByteSource& input, ByteSink& output, const platform::EncodingTags& encodings)
{
  console.input.Open(input);
  console.output.Open(output);
  console.encodings = encodings;
}
