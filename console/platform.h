// The platform layer: the few operating-system calls the console needs.
//
// Everything above this interface is portable; one source file per platform
// implements it. Failures are returned as console error codes (never thrown);
// deciding what they mean is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The outcome of one read of standard input. `error` is 0 on success; a count
// of 0 with no error is the end of input (a broken pipe counts as that too).
struct ReadOutcome {
  std::size_t count = 0;
  std::uint16_t error = 0;
};

// The outcome of one write to standard output: how many bytes went out, or a
// failure (`failed`), which the console reports as a failed write.
struct WriteOutcome {
  std::size_t count = 0;
  bool failed = false;
};

// A text encoding, named by its code page number (65001 is UTF-8).
using EncodingTag = std::uint32_t;

struct EncodingTags {
  EncodingTag input = 0;         // what the console delivers
  EncodingTag output = 0;        // what the console shows
  EncodingTag systemDefault = 0; // what the program's texts are held in
};

// Makes the process ready for the console: a write to a pipe whose reader has
// gone must fail with an error, not kill the process.
void PrepareProcess();

// One read of up to `into.size()` bytes of standard input.
ReadOutcome ReadInput(std::span<char> into);

// One write of `bytes` to standard output.
WriteOutcome WriteOutput(std::span<const char> bytes);

// Writes `bytes` to standard error as far as it can; errors are ignored.
// Safe to call when memory is exhausted.
void WriteDiagnostic(std::span<const char> bytes) noexcept;

// Whether standard output is an interactive console.
bool OutputIsConsole();

EncodingTags ReadEncodingTags();

// Whether a console showing `tag` counts characters rather than bytes, so
// that a short write count there is no failure.
bool IsUnicodeEncoding(EncodingTag tag);

// Re-encodes `text` from encoding `from` into encoding `to`.
void Reencode(std::string& text, EncodingTag from, EncodingTag to);

// Ends the process at once with `status`, without running any destructor.
[[noreturn]] void ExitProcess(int status) noexcept;

} // namespace platform
