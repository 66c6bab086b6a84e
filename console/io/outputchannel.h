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

#include "bytes/copytext.h"
#include "io/platform.h"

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
    bytecopy::CopyText(buffer_.data() + at, bytes);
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
  // WriteStatementAtOnce): the buffer is empty, and they fit it with a line
  // end.
  bool FitsStatement(std::string_view bytes) const
  {
    return position_ == 0 && bytes.size() <= BufferSize - LineEnd.size();
  }
  // A whole statement of `bytes` (which FitsStatement), with the line end if
  // asked for: the one write that appending and ending the statement would
  // make. Without a line end the bytes go as they stand, not copied. True
  // when the statement is written: nothing to write, or the standard output
  // took every byte in one system call made in place. Otherwise
  // FinishStatement, handed the same bytes and `answer`, completes it.
  [[gnu::always_inline]] bool WriteStatementAtOnce(std::string_view bytes, bool endLine, long& answer)
  {
    assert(FitsStatement(bytes));
    std::string_view statement = bytes;
    if (endLine) {
      bytecopy::CopyText(buffer_.data(), bytes);
      std::memcpy(buffer_.data() + bytes.size(), LineEnd.data(), LineEnd.size());
      statement = {buffer_.data(), bytes.size() + LineEnd.size()};
    } else if (bytes.empty()) {
      return true;
    }
    return standardOutput_ != nullptr && standardOutput_->PutAtOnce(statement, answer);
  }
  // The rest of a statement that WriteStatementAtOnce did not write. False
  // when the write failed.
  bool FinishStatement(std::string_view bytes, bool endLine, long answer);

private:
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
    if (standardOutput_ != nullptr) [[likely]] {
      return standardOutput_->Put(bytes);
    }
    return sink_->Write(bytes);
  }
  // The line end of a statement that fills the buffer: it overflows into a
  // write of its own.
  bool FlushLineEndBeyondBuffer();

  ByteSink* sink_ = nullptr;
  // The sink again when it is the standard output, whose write is called
  // without dispatch; null for any other (a test's).
  StandardOutputSink* standardOutput_ = nullptr;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next free byte
};

} // namespace console
