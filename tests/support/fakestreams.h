// Streams for tests: a source that delivers chosen chunks and errors, and a
// sink that records every write it is handed.
#pragma once

#include "io/bytestream.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Delivers its input in refills of at most `chunk` bytes, as a pipe would; a
// chunk may also be scripted one by one (Add), as a terminal delivers lines.
class ScriptedSource final : public ByteSource {
public:
  ScriptedSource() = default;
  explicit ScriptedSource(std::string_view input, std::size_t chunk = 256);

  // Appends one refill's worth of bytes (or an end of input when empty).
  void Add(std::string_view refill);
  // Appends a failed read with `error`.
  void AddError(std::uint16_t error);

  platform::ReadOutcome Read(std::span<char> into) override;
  std::size_t Reads() const { return reads_; }
  // How many bytes the reads have delivered in all.
  std::size_t Delivered() const { return delivered_; }

private:
  struct Refill {
    std::string bytes;
    std::uint16_t error = 0;
  };
  std::deque<Refill> refills_;
  std::size_t reads_ = 0;
  std::size_t delivered_ = 0;
};

// Records each write as one entry; can be told to fail or to write short.
// `fail` fails every write, as a full disk does; `failOnce` fails the next
// write alone and takes the later ones, as a device that frees room again.
// A short write is complete only where it is told so, as on a console that
// counts characters; nothing is handed over again.
class RecordingSink final : public ByteSink {
public:
  bool Write(std::span<const char> bytes) override;

  std::string Bytes() const;

  std::vector<std::string> writes;
  bool fail = false;
  bool failOnce = false;
  bool writeShort = false;
  bool acceptsShortCount = false;
};

// Shows control bytes visibly, so that a failing comparison shows CR and LF.
std::string Escaped(std::string_view bytes);
