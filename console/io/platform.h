// The platform layer: all that the console needs of a system, and the one
// seam between the console and the system it runs on.
//
// Everything above this interface is portable. One source file per platform
// implements all of it, io/platform_<platform>.cpp (Linux, Windows,
// WebAssembly), and makes every call of its system through one table, which
// tests stand in for (io/systemcalls_<platform>.h). Nothing here throws: a
// failed read comes back as a console error code, a failed write as false;
// deciding what they mean is the caller's business.
#pragma once

#include "io/bytestream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace console {

namespace platform {

// A text encoding, named by its code page number.
using EncodingTag = std::uint32_t;

// The Unicode code pages: a console showing one of them may count
// characters rather than bytes.
namespace codepage {
inline constexpr EncodingTag Utf16 = 1200;
inline constexpr EncodingTag Utf16BigEndian = 1201;
inline constexpr EncodingTag Utf32 = 12000;
inline constexpr EncodingTag Utf32BigEndian = 12001;
inline constexpr EncodingTag Utf7 = 65000;
inline constexpr EncodingTag Utf8 = 65001;
inline constexpr std::array<EncodingTag, 6> Unicode{Utf16, Utf16BigEndian, Utf32, Utf32BigEndian, Utf7, Utf8};
} // namespace codepage

struct EncodingTags {
  EncodingTag input = 0;         // what the console delivers
  EncodingTag output = 0;        // what the console shows
  EncodingTag systemDefault = 0; // what the program's texts are held in
};

// Makes the process ready for the console: a write to a pipe whose reader has
// gone must fail with an error, not kill the process.
void PrepareProcess();

// Writes `bytes` to standard error as far as it can; errors are ignored.
// Safe to call when memory is exhausted.
void WriteDiagnostic(std::span<const char> bytes) noexcept;

// The encodings of the standard streams: a standard input that is no
// console is tagged with the system's encoding, so nothing converts it.
EncodingTags ReadEncodingTags();

// Whether `tag` is one of the Unicode code pages.
constexpr bool IsUnicodeEncoding(EncodingTag tag)
{
  for (const EncodingTag unicode : codepage::Unicode) {
    if (tag == unicode) {
      return true;
    }
  }
  return false;
}

// Whether a write to standard output showing `outputEncoding` that comes back
// with fewer bytes than it was handed is complete all the same: only where
// the platform's console counts characters.
bool ShortCountIsComplete(EncodingTag outputEncoding);

// Re-encodes `text` from encoding `from` into encoding `to`. A character
// that `to` lacks, or bytes that are no character of `from`, become '?':
// never a look-alike character, so that no text reads as another.
void Reencode(std::string& text, EncodingTag from, EncodingTag to);

// Keeps memory back for the failure report, and gives it back when memory
// has run out, so that the report can still read the debug information:
// address space on Linux, where the back-trace library maps its memory
// itself; a block of the C heap on Windows, where it calls malloc.
// Its size is each platform's own.
void ReserveReportSpace();
void ReleaseReportSpace() noexcept;

// Says whether the reads that follow are the closing wait for Enter
// (SkipLine called on its own), so that a host which shows what the program
// is doing, the page, can tell that wait from a question. Nothing on a
// console.
void MarkClosingWait(bool closing) noexcept;

// Ends the process at once with `status`, without running any destructor.
[[noreturn]] void ExitProcess(int status) noexcept;

} // namespace platform

// The standard streams. Their Read and Write are the platform layer's own
// device calls, defined in io/platform_<platform>.cpp: every statement's write
// goes from the channel straight into the system's call.

// Standard input: one read of up to into.size() bytes. A failed read is
// mapped to a console error code: Invalid file handle for a bad descriptor
// or handle, Access denied for a refused access, Read fault for any other
// failure; a broken pipe is the end of input.
class StandardInputSource final : public ByteSource {
public:
  ReadOutcome Read(std::span<char> into) override;
};

// Standard output: a Write is one system call whenever nothing interrupts
// it. What a short count means is the platform's: on Linux and in
// WebAssembly, the rest to be handed over again; on a Windows console that
// counts characters, a complete write (ShortCountIsComplete).
class StandardOutputSink final : public ByteSink {
public:
  explicit StandardOutputSink(platform::EncodingTag outputEncoding)
      : shortCountIsComplete_(platform::ShortCountIsComplete(outputEncoding))
  {
  }
  bool Write(std::span<const char> bytes) override { return Put(bytes); }
  // The same write, as the output channel makes it on the standard output
  // it holds: with no dispatch, and on Linux inline, in the statement's own
  // routine (io/systemcalls_linux.h).
  bool Put(std::span<const char> bytes) const;
  // The same write split in two, for the channel's common road: PutAtOnce is
  // true when one system call made in place took every byte (on Linux, the
  // table its own); otherwise PutRest, handed PutAtOnce's `answer` (which it
  // leaves NoCallMade when it made no call), completes the write.
  bool PutAtOnce(std::span<const char> bytes, long& answer) const;
  bool PutRest(std::span<const char> bytes, long answer) const;

private:
  bool shortCountIsComplete_;
};

} // namespace console

// The standard output's inline half, the platform's own: on Linux the write
// made in place (io/standardoutput_linux.h), elsewhere every write made by
// the platform's file (io/standardoutput_outofline.h). The build names the
// header (console/io/CMakeLists.txt).
#include VEHICULES_STANDARD_OUTPUT_HEADER
