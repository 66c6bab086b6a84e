// The seam between the console's buffering and the device that moves bytes.
//
// A channel owns its buffer and decides when to refill or flush; a source or a
// sink performs the one device call. The standard streams are the platform's;
// tests put recording or scripted streams in their place.
#pragma once

#include "io/platform.h"

#include <span>

class ByteSource {
public:
  virtual ~ByteSource() = default;
  // One read of up to into.size() bytes.
  virtual platform::ReadOutcome Read(std::span<char> into) = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;
  // Writes `bytes` (not empty) by the device's rule: true when they count as
  // all taken, false for a failed write.
  [[nodiscard]] virtual bool Write(std::span<const char> bytes) = 0;
};

// The standard streams. Their Read and Write are the platform layer's own
// device calls, defined in io/platform_<system>.cpp: every statement's write
// goes from the channel straight into the system's call.

// Standard input: one read of up to into.size() bytes.
class StandardInputSource final : public ByteSource {
public:
  platform::ReadOutcome Read(std::span<char> into) override;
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
  // routine (io/systemcalls.h).
  bool Put(std::span<const char> bytes);
  // The same write split in two, for the channel's common road: PutAtOnce is
  // true when one system call made in place took every byte (on Linux, the
  // table its own); otherwise PutRest, handed PutAtOnce's `answer` (which it
  // leaves NoCallMade when it made no call), completes the write.
  bool PutAtOnce(std::span<const char> bytes, long& answer);
  bool PutRest(std::span<const char> bytes, long answer);

private:
  bool shortCountIsComplete_;
};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include "io/systemcalls.h"

// write(2) counts bytes on every descriptor, a terminal's included: the rest
// of a short count is handed over again.
[[gnu::always_inline]] inline bool StandardOutputSink::Put(std::span<const char> bytes)
{
  return platform::WriteAllNow(platform::StandardOutput, bytes);
}

[[gnu::always_inline]] inline bool StandardOutputSink::PutAtOnce(std::span<const char> bytes, long& answer)
{
  return platform::WroteAllAtOnce(platform::StandardOutput, bytes, answer);
}

inline bool StandardOutputSink::PutRest(std::span<const char> bytes, long answer)
{
  return platform::WriteRest(platform::StandardOutput, bytes, answer);
}
#else
// Elsewhere every write goes through Put.
inline bool StandardOutputSink::PutAtOnce(std::span<const char> /*bytes*/, long& /*answer*/)
{
  return false;
}

inline bool StandardOutputSink::PutRest(std::span<const char> bytes, long /*answer*/)
{
  return Put(bytes);
}
#endif
