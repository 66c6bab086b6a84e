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
  // One write of the whole of `bytes`; the outcome may report fewer.
  virtual platform::WriteOutcome Write(std::span<const char> bytes) = 0;
  // Whether a short count is complete: true on a console whose code page
  // counts characters, where fewer "bytes" than handed over is no failure.
  virtual bool AcceptsShortCount() const = 0;
};

// The standard streams. Their Read and Write are the platform layer's own
// device calls, defined in io/platform_<system>.cpp: every statement's write
// goes from the channel straight into the system's call.

// Standard input: one read of up to into.size() bytes.
class StandardInputSource final : public ByteSource {
public:
  platform::ReadOutcome Read(std::span<char> into) override;
};

// Standard output. How many calls a Write takes, and whether it may come back
// short without a failure, is the platform's; see ShortCountIsComplete.
class StandardOutputSink final : public ByteSink {
public:
  explicit StandardOutputSink(platform::EncodingTag outputEncoding)
      : acceptsShortCount_(platform::ShortCountIsComplete(outputEncoding))
  {
  }
  platform::WriteOutcome Write(std::span<const char> bytes) override;
  bool AcceptsShortCount() const override { return acceptsShortCount_; }

private:
  bool acceptsShortCount_;
};
