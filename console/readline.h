// Line reads: ReadShortLine, ReadLongLine and SkipLine.
//
// A line ends at LF, CR LF, a lone CR, the end of input or a Ctrl-Z (which
// stays where it is, so every later read ends there too). Each read takes the
// rest of the current line, then discards the line end; every step is checked
// at once (IOCheck), and a failed read does not return. The end of input is no
// error: it yields the empty text.
#pragma once

#include "console/shortstring.h"

namespace console {

// Reads the rest of the line into `destination`, which keeps its first 255
// bytes; the rest of the line is discarded.
[[gnu::noinline]] void ReadShortLine(ShortString& destination);

// Reads the rest of the line whole into `destination`. Returns false when the
// input had ended before any byte of a line: the text is then empty, as for an
// empty line, which returns true.
[[gnu::noinline]] bool ReadLongLine(AnsiString& destination);

// Discards input up to and including the next line end: the wait for Enter.
[[gnu::noinline]] void SkipLine();

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::ReadLongLine;
using console::ReadShortLine;
using console::SkipLine;
