// The file of the running image (the executable, or on Windows the library
// that holds the console), opened when the program starts and kept open for
// the report, which reads its debug information from it.
//
// Opened at start-up, the file is the one the running code came from: a
// report that opened it by name only when it is written would read nothing
// once the file is renamed or no longer reachable (no /proc, no descriptor
// left), or another build's debug information once another file stands at
// its name. When it cannot be opened, the report gives addresses alone.
#pragma once

namespace console {

// An open image file: its C library file descriptor and a name for it, or a
// descriptor of -1.
struct ImageFile {
  int descriptor = -1;
  const char* name = nullptr;
};

// Opens the file of the running image. Fails without a word: the report then
// names nothing.
ImageFile OpenRunningImage() noexcept;

} // namespace console
