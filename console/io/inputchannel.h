// The input channel: a 256-byte buffer between the program and standard input.
//
// It refills its buffer from a ByteSource and hands out bytes one position at
// a time. A failed read sets InOutRes to the code the platform gives and the
// channel carries on empty: it never throws and never retries.
#pragma once

#include "failure/inoutres.h"
#include "io/bytestream.h"

#include <array>
#include <cstddef>
#include <string_view>

class InputChannel {
public:
  static constexpr std::size_t BufferSize = 256;

  InputChannel() = default;
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;

  void Open(ByteSource& source);

  // Whether every byte of the last refill has been handed out.
  bool Exhausted() const { return position_ == fill_; }
  // Makes a byte available, reading from the device when the buffer is
  // exhausted; false at the end of input or when an error is pending.
  bool RefillIfExhausted() { return !Exhausted() ? InOutRes == 0 : RefillUnlessPending(); }
  char Peek() const { return buffer_[position_]; }
  void Consume() { ++position_; }
  // The bytes from the position to the end of the last refill.
  std::string_view Available() const { return {buffer_.data() + position_, fill_ - position_}; }
  void Consume(std::size_t count) { position_ += count; }

private:
  // Refills the buffer with one read; true when at least one byte came.
  bool Refill();
  bool RefillUnlessPending();

  ByteSource* source_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next byte to deliver
  std::size_t fill_ = 0;     // bytes delivered by the last refill
};
