// linebytes: reads one line with ReadLongLine, as carfleet reads its answer,
// and shows what the program holds: the console's input code page, the
// system's, and the codes of the line's bytes after the re-encoding.
#include "console/readline.h"
#include "console/writeitems.h"

#include <windows.h>

int main()
{
  AnsiString line;
  ReadLongLine(line);
  WriteLineItems("input ", static_cast<Longint>(::GetConsoleCP()), " system ",
                 static_cast<Longint>(::GetACP()));
  for (const char c : line) {
    WriteItems(" ", Longint{static_cast<unsigned char>(c)});
  }
  WriteLineItems("");
  return 0;
}
