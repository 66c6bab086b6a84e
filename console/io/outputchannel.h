// The output channel: a 256-byte buffer between the program and standard
// output.
//
// It collects the bytes of a write statement and hands them to a ByteSink in
// one write when the statement ends (or whenever the buffer is full and more
// bytes remain). Each operation that writes says whether every byte was
// taken; after a failed write the buffer is emptied all the same, and what
// the failure means is the caller's business: the channel never throws.
//
// A statement's bytes nearly always fit the buffer: that road is inline and
// copies short texts without a library call; everything else is out of line.
#pragma once

#include "io/bytestream.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace console {

class OutputChannel {
public:
  static constexpr std::size_t BufferSize = 256;
  // Every line written ends with CR LF, on a console, a file or a pipe.
  static constexpr std::string_view LineEnd{"\r\n"};

  OutputChannel() = default;
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  void Open(ByteSink& sink);

  // Appends `bytes` if they fit the buffer, as they nearly always do; false,
  // appending nothing, if they do not.
  bool AppendInBuffer(std::string_view bytes)
  {
    const std::size_t at = position_;
    if (bytes.size() > BufferSize - at) {
      return false;
    }
    position_ = at + bytes.size(); // before the copy, which may alias it
    CopyText(buffer_.data() + at, bytes);
    return true;
  }
  // Appends `bytes` of any size, handing the buffer to the sink whenever it
  // is full and bytes remain. False when a write failed: the rest is dropped.
  bool Append(std::string_view bytes);

  // Hands whatever the buffer holds to the sink in one write. False when
  // that write failed.
  bool Flush() { return FlushFirst(position_); }

  // The end of a write statement: the line end if asked for, then the
  // flush. False when a write failed.
  bool FlushStatement(bool endLine)
  {
    std::size_t end = position_;
    if (endLine) {
      if (end + LineEnd.size() > BufferSize) [[unlikely]] {
        return FlushLineEndBeyondBuffer();
      }
      std::memcpy(buffer_.data() + end, LineEnd.data(), LineEnd.size());
      end += LineEnd.size();
    }
    return FlushFirst(end);
  }

  // Whether `bytes` can make a whole statement written at once (see
  // WriteStatement): the buffer is empty, and they fit it with a line end.
  bool FitsStatement(std::string_view bytes) const
  {
    return position_ == 0 && bytes.size() <= BufferSize - LineEnd.size();
  }
  // A whole statement of `bytes` (which FitsStatement), with the line end if
  // asked for: the one write that appending and ending the statement would
  // make. Without a line end the bytes go to the sink as they stand, not
  // copied. False when the write failed.
  [[gnu::always_inline]] bool WriteStatement(std::string_view bytes, bool endLine)
  {
    assert(FitsStatement(bytes));
    if (!endLine) {
      return bytes.empty() || Deliver(bytes);
    }
    CopyText(buffer_.data(), bytes);
    std::memcpy(buffer_.data() + bytes.size(), LineEnd.data(), LineEnd.size());
    return Deliver({buffer_.data(), bytes.size() + LineEnd.size()});
  }

private:
  // The first and the last `Width` bytes of `size` (Width <= size <= 2 Width).
  template <std::size_t Width>
  static void CopyEnds(char* to, const char* from, std::size_t size)
  {
    assert(size >= Width && size <= 2 * Width);
    char head[Width];
    char tail[Width];
    std::memcpy(head, from, Width);
    std::memcpy(tail, from + size - Width, Width);
    std::memcpy(to, head, Width);
    std::memcpy(to + size - Width, tail, Width);
  }

  // Copies a text of up to 64 bytes with two overlapping moves of a fixed size
  // (no call); a longer one with memcpy.
  static void CopyText(char* to, std::string_view bytes)
  {
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 4) {
      if (size > 0) { // the first, middle and last byte cover 1 to 3 bytes
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
      }
    } else if (size < 8) {
      CopyEnds<4>(to, from, size);
    } else if (size <= 16) {
      CopyEnds<8>(to, from, size);
    } else if (size <= 32) {
      CopyEnds<16>(to, from, size);
    } else if (size <= 64) {
      CopyEnds<16>(to, from, 32);
      CopyEnds<16>(to + size - 32, from + size - 32, 32);
    } else {
      std::memcpy(to, from, size);
    }
  }

  // Hands the first `count` bytes of the buffer to the sink in one write and
  // empties the buffer.
  bool FlushFirst(std::size_t count)
  {
    position_ = 0;
    return count == 0 || Deliver({buffer_.data(), count});
  }
  // One write of `bytes` (not empty): true when the sink took them all.
  bool Deliver(std::string_view bytes)
  {
    assert(sink_ != nullptr && !bytes.empty());
    return sink_->Write(bytes);
  }
  // The line end of a statement that fills the buffer: it overflows into a
  // write of its own.
  bool FlushLineEndBeyondBuffer();

  ByteSink* sink_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next free byte
};

} // namespace console
