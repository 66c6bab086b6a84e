// The seam between the console's buffering and the device that moves bytes.
//
// A channel owns its buffer and decides when to refill or flush; a source or a
// sink performs the one device call. The standard streams are the platform's
// (io/platform.h); tests put recording or scripted streams in their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

// The outcome of one read. `error` is 0 on success, else a console error
// code; a count of 0 with no error is the end of input (a broken pipe counts
// as that too).
struct ReadOutcome {
  std::size_t count = 0;
  std::uint16_t error = 0;
};

class ByteSource {
public:
  virtual ~ByteSource() = default;
  // One read of up to into.size() bytes.
  virtual ReadOutcome Read(std::span<char> into) = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;
  // Writes `bytes` (not empty) by the device's rule: true when they count as
  // all taken, false for a failed write.
  [[nodiscard]] virtual bool Write(std::span<const char> bytes) = 0;
};

} // namespace console
