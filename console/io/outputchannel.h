// The output channel: a 256-byte buffer between the program and standard
// output.
//
// It collects the bytes of a write statement and hands them to a ByteSink in
// one write when the statement ends (or whenever the buffer is full and more
// bytes remain). A failed or short write sets InOutRes to 101 (Disk Full) and
// the buffer is emptied all the same: the channel never throws.
#pragma once

#include "io/bytestream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

class OutputChannel {
public:
  static constexpr std::size_t BufferSize = 256;

  OutputChannel() = default;
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  void Open(ByteSink& sink);

  void Append(std::string_view bytes)
  {
    if (bytes.size() <= BufferSize - position_) {
      std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
      position_ += bytes.size();
      return;
    }
    AppendBeyondBuffer(bytes);
  }
  // Hands whatever the buffer holds to the sink in one write.
  void Flush()
  {
    if (position_ > 0) {
      WriteBuffer();
    }
  }

private:
  void AppendBeyondBuffer(std::string_view bytes);
  void WriteBuffer();

  ByteSink* sink_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next free byte
};
