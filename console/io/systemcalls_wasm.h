// The calls of the WebAssembly platform layer into its JavaScript host
// (platform_wasm.js), made through one table as on the other platforms
// (io/platform_wasm.cpp makes every call of the standard streams through it;
// the programs' table holds the host's imports, and the C library's _exit,
// by which the host ends the run).
#pragma once

#include <cstddef>

namespace console::platform {

struct SystemCalls {
  // Up to `size` bytes of standard input: their count, 0 at the end of
  // input, or a negative ReadFailure of the host's.
  int (*readInput)(char* buffer, std::size_t size);
  // Writes up to `size` bytes to `descriptor` (1 or 2): the count taken, or
  // 0 or less for a failure.
  int (*write)(int descriptor, const char* buffer, std::size_t size);
  // Whether the reads that follow are the closing wait for Enter (1) or not
  // (0): the page's status says which wait it is.
  void (*closingWait)(int closing);
  // Ends the run with `status`.
  void (*exit)(int status);
};

extern SystemCalls systemCalls; // NOLINT(bugprone-dynamic-static-initializers)

} // namespace console::platform
