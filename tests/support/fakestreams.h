// Streams for tests: a source that delivers chosen chunks and errors, one
// that serves a string as fast as it can, and a sink that records every
// write it is handed; and the one entry point that opens the console of a
// test, a fuzz target or a benchmark on such streams.
#pragma once

#include "io/bytestream.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Delivers its input in refills of at most `chunk` bytes, as a pipe would; a
// chunk may also be scripted one by one (Add), as a terminal delivers lines.
class ScriptedSource final : public console::ByteSource {
public:
  ScriptedSource() = default;
  explicit ScriptedSource(std::string_view input, std::size_t chunk = 256);

  // Appends one refill's worth of bytes (or an end of input when empty).
  void Add(std::string_view refill);
  // Appends a failed read with `error`.
  void AddError(std::uint16_t error);

  console::ReadOutcome Read(std::span<char> into) override;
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

// Serves one string, refill after refill, with no per-read bookkeeping
// (the string must outlive it).
class MemorySource final : public console::ByteSource {
public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  console::ReadOutcome Read(std::span<char> into) override;

private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// Records each write as one entry; can be told to fail or to write short.
// `fail` fails every write, as a full disk does; `failOnce` fails the next
// write alone and takes the later ones, as a device that frees room again.
// A short write is complete only where it is told so, as on a console that
// counts characters; nothing is handed over again.
class RecordingSink final : public console::ByteSink {
public:
  bool Write(std::span<const char> bytes) override;

  std::string Bytes() const;

  std::vector<std::string> writes;
  bool fail = false;
  bool failOnce = false;
  bool writeShort = false;
  bool acceptsShortCount = false;
};

// Opens the console on `input` and `output`, UTF-8 throughout, as the
// dialogue's reads and writes then use them.
void OpenConsoleOn(console::ByteSource& input, console::ByteSink& output);

// Shows control bytes visibly, so that a failing comparison shows CR and LF;
// each LF shown is followed by a line end, unless `breakLines` is false.
std::string Escaped(std::string_view bytes, bool breakLines = true);
