// The output channel's writes; see outputchannel.h.
#include "io/outputchannel.h"

#include "failure/inoutres.h"

#include <algorithm>

void OutputChannel::Open(ByteSink& sink)
{
  sink_ = &sink;
  position_ = 0;
}

void OutputChannel::AppendBeyondBuffer(std::string_view bytes)
{
  while (!bytes.empty()) {
    if (position_ == BufferSize && !Flush()) {
      return;
    }
    const std::size_t room = std::min(BufferSize - position_, bytes.size());
    std::copy_n(bytes.data(), room, buffer_.data() + position_);
    position_ += room;
    bytes.remove_prefix(room);
  }
}

bool OutputChannel::EndLineBeyondBuffer()
{
  // A line end that overflows into a failed write leaves the buffer empty,
  // so the flush then writes nothing.
  AppendBeyondBuffer(LineEnd);
  Flush();
  return InOutRes == 0;
}

bool OutputChannel::CompleteWrite(std::string_view bytes, platform::WriteOutcome first)
{
  if (!sink_->Complete(bytes, first)) {
    InOutRes = inoutcode::DiskFull;
    return false;
  }
  return true;
}
