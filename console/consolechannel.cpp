// The console channels: buffering on both sides of the console.
//
// A failed or short write sets InOutRes to 101 and empties the buffer all the
// same; a failed read sets the code the platform gives and delivers nothing.
// A channel used against its mode sets 103, 104 or 105.
#include "console/consolechannel.h"

#include "console/inoutres.h"

void ConsoleChannel::OpenInput(ByteSource& source, platform::EncodingTag encoding)
{
  mode_ = Mode::Input;
  source_ = &source;
  sink_ = nullptr;
  encoding_ = encoding;
  position_ = fill_ = 0;
}

void ConsoleChannel::OpenOutput(ByteSink& sink, platform::EncodingTag encoding)
{
  mode_ = Mode::Output;
  source_ = nullptr;
  sink_ = &sink;
  encoding_ = encoding;
  position_ = fill_ = 0;
}

bool ConsoleChannel::Refill()
{
  if (mode_ != Mode::Input) {
    InOutRes = mode_ == Mode::Closed ? inoutcode::FileNotOpen : inoutcode::NotOpenForInput;
    return false;
  }
  const platform::ReadOutcome outcome = source_->Read(buffer_);
  position_ = 0;
  fill_ = outcome.error == 0 ? outcome.count : 0;
  if (outcome.error != 0) {
    InOutRes = outcome.error;
  }
  return fill_ > 0;
}

bool ConsoleChannel::RefillUnlessPending()
{
  return InOutRes == 0 && Refill();
}

std::string_view ConsoleChannel::Available() const
{
  return {buffer_.data() + position_, fill_ - position_};
}

void ConsoleChannel::AppendBeyondBuffer(std::string_view bytes)
{
  if (mode_ != Mode::Output) {
    InOutRes = mode_ == Mode::Closed ? inoutcode::FileNotOpen : inoutcode::NotOpenForOutput;
    return;
  }
  while (!bytes.empty()) {
    if (position_ == BufferSize) {
      WriteBuffer();
      if (InOutRes != 0) {
        return;
      }
    }
    const std::size_t room = std::min(BufferSize - position_, bytes.size());
    std::copy_n(bytes.data(), room, buffer_.data() + position_);
    position_ += room;
    bytes.remove_prefix(room);
  }
}

void ConsoleChannel::WriteBuffer()
{
  const std::span<const char> pending{buffer_.data(), position_};
  position_ = 0;
  const platform::WriteOutcome outcome = sink_->Write(pending);
  const bool complete = !outcome.failed && (outcome.count == pending.size() || sink_->AcceptsShortCount());
  if (!complete) {
    InOutRes = inoutcode::DiskFull;
  }
}

namespace channels {
ConsoleChannel input;
ConsoleChannel output;
} // namespace channels

namespace {
platform::EncodingTag systemEncoding = 0;
} // namespace

void OpenConsole(ByteSource& source, ByteSink& sink, const platform::EncodingTags& tags)
{
  channels::input.OpenInput(source, tags.input);
  channels::output.OpenOutput(sink, tags.output);
  systemEncoding = tags.systemDefault;
  InOutRes = 0;
}

platform::EncodingTag SystemEncoding()
{
  return systemEncoding;
}
