// A console channel: a 256-byte buffer between the program and one stream.
//
// An input channel refills its buffer from a ByteSource and hands out bytes
// one position at a time; an output channel collects bytes and flushes them to
// a ByteSink. A failed device call sets InOutRes and the channel carries on
// empty: it never throws and never retries.
#pragma once

#include "console/bytestream.h"
#include "console/inoutres.h"
#include "console/platform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

inline constexpr char CtrlZ = 26; // marks the end of input; never consumed
inline constexpr char CR = 13;
inline constexpr char LF = 10;

class ConsoleChannel {
public:
  enum class Mode { Closed, Input, Output };
  static constexpr std::size_t BufferSize = 256;

  ConsoleChannel() = default;
  ConsoleChannel(const ConsoleChannel&) = delete;
  ConsoleChannel& operator=(const ConsoleChannel&) = delete;

  void OpenInput(ByteSource& source, platform::EncodingTag encoding);
  void OpenOutput(ByteSink& sink, platform::EncodingTag encoding);

  platform::EncodingTag Encoding() const { return encoding_; }

  // Input side. The buffer is exhausted when every byte of the last refill has
  // been handed out.
  bool Exhausted() const { return position_ == fill_; }
  // Refills an exhausted buffer; true when at least one byte came.
  bool Refill();
  // Makes a byte available, refilling if needed; false at the end of input or
  // when an error is pending.
  bool HasByte() { return !Exhausted() ? InOutRes == 0 : RefillUnlessPending(); }
  char Peek() const { return buffer_[position_]; }
  void Consume() { ++position_; }
  // The bytes from the position to the end of the last refill.
  std::string_view Available() const;
  void ConsumeMany(std::size_t count) { position_ += count; }

  // Output side: appends bytes, handing a full buffer to the sink whenever
  // more bytes remain.
  void Append(std::string_view bytes)
  {
    if (mode_ == Mode::Output && bytes.size() <= BufferSize - position_) {
      std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
      position_ += bytes.size();
      return;
    }
    AppendBeyondBuffer(bytes);
  }
  // Hands whatever the buffer holds to the sink in one write.
  void Flush()
  {
    if (mode_ == Mode::Output && position_ > 0) {
      WriteBuffer();
    }
  }

  static constexpr std::string_view LineEnd{"\r\n"};

private:
  bool RefillUnlessPending();
  void AppendBeyondBuffer(std::string_view bytes);
  void WriteBuffer();

  Mode mode_ = Mode::Closed;
  ByteSource* source_ = nullptr;
  ByteSink* sink_ = nullptr;
  platform::EncodingTag encoding_ = 0;
  std::array<char, BufferSize> buffer_{};
  std::size_t position_ = 0; // next byte to deliver, or next free byte
  std::size_t fill_ = 0;     // bytes delivered by the last refill
};

namespace channels {
extern ConsoleChannel input;
extern ConsoleChannel output;
} // namespace channels

// The two channels of the program, open for the whole run.
inline ConsoleChannel& InputChannel()
{
  return channels::input;
}
inline ConsoleChannel& OutputChannel()
{
  return channels::output;
}

// Opens both channels on the given streams. The program's start-up opens them
// on the standard streams; tests open them on streams of their own.
void OpenConsole(ByteSource& input, ByteSink& output, const platform::EncodingTags& tags);

// The system's default text encoding, which ReadLongLine converts into.
platform::EncodingTag SystemEncoding();
