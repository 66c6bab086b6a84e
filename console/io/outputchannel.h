// The output channel: a 256-byte buffer between the program and standard
// output.
//
// It collects the bytes of a write statement and hands them to a ByteSink in
// one write when the statement ends (or whenever the buffer is full and more
// bytes remain). A failed or short write sets InOutRes to 101 (Disk Full) and
// the buffer is emptied all the same: the channel never throws.
//
// A statement's bytes nearly always fit the buffer: that road is inline and
// copies short texts without a library call; everything else is out of line.
#pragma once

#include "failure/inoutres.h"
#include "io/bytestream.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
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
    const std::size_t at = position_;
    if (bytes.size() <= BufferSize - at) [[likely]] {
      position_ = at + bytes.size(); // before the copy, which may alias it
      CopyInto(buffer_.data() + at, bytes);
      return;
    }
    AppendBeyondBuffer(bytes);
  }
  // Hands whatever the buffer holds to the sink in one write.
  void Flush()
  {
    if (position_ > 0) {
      const std::span<const char> pending{buffer_.data(), position_};
      position_ = 0;
      const platform::WriteOutcome outcome = sink_->Write(pending);
      if (outcome.failed || outcome.count != pending.size()) [[unlikely]] {
        CheckShortWrite(outcome.failed);
      }
    }
  }

private:
  // Copies a text of up to 64 bytes with two overlapping moves of a fixed
  // size (no call); a longer one with memcpy.
  static void CopyInto(char* to, std::string_view bytes)
  {
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 4) {
      for (std::size_t i = 0; i < size; ++i) {
        to[i] = from[i];
      }
    } else if (size < 8) {
      CopyEnds<4>(to, from, size);
    } else if (size <= 16) {
      CopyEnds<8>(to, from, size);
    } else if (size <= 32) {
      CopyEnds<16>(to, from, size);
    } else if (size <= 64) {
      CopyEnds<32>(to, from, size);
    } else {
      std::memcpy(to, from, size);
    }
  }
  // The first and the last `Width` bytes of `size` (Width <= size <= 2 Width).
  template <std::size_t Width>
  static void CopyEnds(char* to, const char* from, std::size_t size)
  {
    char head[Width];
    char tail[Width];
    std::memcpy(head, from, Width);
    std::memcpy(tail, from + size - Width, Width);
    std::memcpy(to, head, Width);
    std::memcpy(to + size - Width, tail, Width);
  }

  void AppendBeyondBuffer(std::string_view bytes);
  // A write that failed, or that took fewer bytes than it was handed.
  void CheckShortWrite(bool failed) const;

  ByteSink* sink_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next free byte
};
