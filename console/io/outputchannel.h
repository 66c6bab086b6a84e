// The output channel: a 256-byte buffer between the program and standard
// output.
//
// It collects the bytes of a write statement and hands them to a ByteSink in
// one write when the statement ends (or whenever the buffer is full and more
// bytes remain). A write that fails, or that comes back short and the sink
// does not complete, sets InOutRes to 101 (Disk Full), and the buffer is
// emptied all the same: the channel never throws.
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
  // Every line written ends with CR LF, on a console, a file or a pipe.
  static constexpr std::string_view LineEnd{"\r\n"};

  OutputChannel() = default;
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  void Open(ByteSink& sink);

  // Appends `bytes`, handing the buffer to the sink whenever it is full and
  // bytes remain.
  void Append(std::string_view bytes)
  {
    if (!AppendInBuffer(bytes)) {
      AppendBeyondBuffer(bytes);
    }
  }
  // Appends `bytes` if they fit the buffer, as they nearly always do; false,
  // appending nothing, if they do not.
  bool AppendInBuffer(std::string_view bytes)
  {
    const std::size_t at = position_;
    if (bytes.size() > BufferSize - at) {
      return false;
    }
    position_ = at + bytes.size(); // before the copy, which may alias it
    CopyInto(buffer_.data() + at, bytes);
    return true;
  }
  // Hands whatever the buffer holds to the sink in one write. True unless
  // that write failed or fell short.
  bool Flush() { return FlushFirst(position_); }

  // Whether `bytes` can make a whole statement written at once (see
  // WriteStatement): the buffer is empty, and they fit it with a line end.
  bool FitsStatement(std::string_view bytes) const
  {
    return position_ == 0 && bytes.size() <= BufferSize - LineEnd.size();
  }
  // A whole statement of `bytes` (FitsStatement), with the line end if asked
  // for: the one write that appending and ending the statement would make.
  // Without a line end the bytes go to the sink as they stand, not copied.
  // True unless the write failed or fell short.
  [[gnu::always_inline]] bool WriteStatement(std::string_view bytes, bool endLine)
  {
    if (!endLine) {
      return bytes.empty() || Deliver(bytes);
    }
    CopyInto(buffer_.data(), bytes);
    std::memcpy(buffer_.data() + bytes.size(), LineEnd.data(), LineEnd.size());
    return Deliver({buffer_.data(), bytes.size() + LineEnd.size()});
  }

  // The end of a write statement: the line end if asked for, then the
  // flush. True unless a write failed or fell short.
  bool EndStatement(bool endLine)
  {
    std::size_t end = position_;
    if (endLine) {
      if (end + LineEnd.size() > BufferSize) [[unlikely]] {
        return EndLineBeyondBuffer();
      }
      std::memcpy(buffer_.data() + end, LineEnd.data(), LineEnd.size());
      end += LineEnd.size();
    }
    return FlushFirst(end);
  }

private:
  // Hands the first `count` bytes of the buffer to the sink in one write and
  // empties the buffer.
  bool FlushFirst(std::size_t count)
  {
    position_ = 0;
    if (count == 0) {
      return true;
    }
    return Deliver({buffer_.data(), count});
  }
  // One write of `bytes` (not empty) to the sink.
  bool Deliver(std::string_view bytes)
  {
    const platform::WriteOutcome outcome = sink_->Write(bytes);
    if (outcome.Failed() || outcome.count != bytes.size()) [[unlikely]] {
      return CompleteWrite(bytes, outcome);
    }
    return true;
  }

  // Copies a text of up to 64 bytes with two overlapping moves of a fixed
  // size (no call); a longer one with memcpy.
  static void CopyInto(char* to, std::string_view bytes)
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
  bool EndLineBeyondBuffer();
  // A write of `bytes` that failed, or that took fewer bytes than it was
  // handed: true when the sink completes it, otherwise InOutRes is set.
  bool CompleteWrite(std::string_view bytes, platform::WriteOutcome first);

  ByteSink* sink_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next free byte
};
