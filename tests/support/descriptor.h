// The test's hold on the streams it hands a program: descriptors closed when
// dropped, pipes and pseudo-terminals opened with one end for the program
// and one for the test, and a read that waits a limited time. Every
// descriptor is opened close-on-exec, so that a program gets only the ends
// it is handed.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

// A descriptor closed when dropped.
class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept
  {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

private:
  int fd_ = -1;
};

// A stream between the test and a program.
struct StreamEnds {
  Descriptor program; // the program's end, handed to it
  Descriptor test;    // the test's end
};

enum class Direction {
  ToProgram,
  FromProgram,
};

// A pipe; throws when none can be had.
StreamEnds OpenPipe(Direction direction);

// A pseudo-terminal of 80 columns and 25 rows that passes output through
// unchanged (no CR LF post-processing), so that CR LF reaches the screen as
// written: the program's end is the terminal, the test's its master. Neither
// end is open when no pseudo-terminal can be had here.
StreamEnds OpenTerminal();

// A loopback TCP stream. With `smallBuffers`, the program's end sends and
// the test's end receives through the smallest buffers the system allows, so
// that the program's writes are taken a part at a time. Neither end is open
// when no such stream can be had here.
StreamEnds OpenLoopbackStream(bool smallBuffers = false);

// Waits up to `limit` for `fd` to have something to read, then reads once,
// up to `most` bytes, onto the end of `into`. False when nothing came or at
// the end of the stream.
bool ReadOnce(int fd, std::string& into, std::size_t most, std::chrono::milliseconds limit);
