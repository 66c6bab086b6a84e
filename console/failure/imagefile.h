// The file of the running image (the executable, or on Windows the library
// that holds the console), opened when the program starts and kept open for
// the report, which reads its debug information from it.
//
// Opened at start-up, the file is the one the running code came from: a
// report that opened it by name only when it is written would read nothing
// once the file is renamed or no longer reachable (no /proc), or another
// build's debug information once another file stands at its name. Where
// start-up had no descriptor to spare, the report opens it then, from the
// same places and under the same checks. When it cannot be opened, the
// report gives addresses alone.
#pragma once

namespace console {

// An open image file: its C library file descriptor and a name for it, or a
// descriptor of -1.
struct ImageFile {
  int descriptor = -1;
  const char* name = nullptr;
};

// Opens the file of the running image at start-up. Fails without a word:
// the report then tries again (OpenRunningImageForReport).
ImageFile OpenRunningImage() noexcept;

// Opens it once the run is over, for a report whose start-up could not: a
// table of descriptors that was full then may give up one of the run's own
// (standard input, which nothing reads any more). Allocates nothing. Fails
// without a word: the report then names nothing.
ImageFile OpenRunningImageForReport() noexcept;

} // namespace console
