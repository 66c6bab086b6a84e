// The input channel: a 256-byte buffer between the program and standard input.
//
// It refills its buffer from a ByteSource and hands out bytes one position at
// a time. A failed read returns the console error code the platform gives,
// and the channel carries on empty: it never throws and never retries.
// Nothing of the end of input is kept: every refill asks the device again.
#pragma once

#include "io/bytestream.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

class InputChannel {
public:
  static constexpr std::size_t BufferSize = 256;

  InputChannel() = default;
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;

  void Open(ByteSource& source);

  // Whether every byte of the last refill has been handed out.
  bool Exhausted() const { return position_ == fill_; }
  // Refills the buffer with one read, which leaves it exhausted at the end of
  // input. Returns 0, or the console error code of a failed read (the
  // buffer is then empty).
  std::uint16_t Refill();
  // The byte at the position (the buffer is not exhausted).
  char Peek() const
  {
    assert(!Exhausted());
    return buffer_[position_];
  }
  void Consume()
  {
    assert(!Exhausted());
    ++position_;
  }
  // Whether the last refill delivered nothing: once a read has refilled, the
  // end of input that it met. (Before the first refill, too.)
  bool LastRefillWasEmpty() const { return fill_ == 0; }
  // The bytes from the position to the end of the last refill.
  std::string_view Available() const { return {buffer_.data() + position_, fill_ - position_}; }
  void Consume(std::size_t count)
  {
    assert(count <= fill_ - position_);
    position_ += count;
  }

private:
  ByteSource* source_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next byte to deliver
  std::size_t fill_ = 0;     // bytes delivered by the last refill
};

} // namespace console
