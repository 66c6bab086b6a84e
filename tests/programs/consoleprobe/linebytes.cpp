// linebytes: reads one line with ReadLongLine, as carfleet reads its answer,
// and one with ReadShortLine, as a brand is read, then shows what the program
// holds: the encoding tags of the console (the input channel's and the
// system's), and the codes of each line's bytes.
#include "console/readline.h"
#include "console/writeitems.h"
#include "io/consolestate.h"

#include <string_view>

using namespace console;

namespace {

void WriteBytes(std::string_view label, std::string_view bytes)
{
  WriteItems(label);
  for (const char c : bytes) {
    WriteItems(" ", Longint{static_cast<unsigned char>(c)});
  }
  WriteLineItems("");
}

} // namespace

int main()
{
  AnsiString longLine;
  ReadLongLine(longLine);
  ShortString shortLine;
  ReadShortLine(shortLine);
  WriteLineItems("input ", static_cast<Longint>(console::state.encodings.input), " system ",
                 static_cast<Longint>(console::state.encodings.systemDefault));
  WriteBytes("long", longLine);
  WriteBytes("short", shortLine.View());
  return 0;
}
