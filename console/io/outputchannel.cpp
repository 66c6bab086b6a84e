// The output channel's writes beyond the buffer; see outputchannel.h.
#include "io/outputchannel.h"

#include <algorithm>

namespace console {

void OutputChannel::Open(ByteSink& sink)
{
  sink_ = &sink;
  position_ = 0;
}

bool OutputChannel::Append(std::string_view bytes)
{
  while (!bytes.empty()) {
    if (position_ == BufferSize && !Flush()) {
      return false;
    }
    const std::size_t room = std::min(BufferSize - position_, bytes.size());
    std::copy_n(bytes.data(), room, buffer_.data() + position_);
    position_ += room;
    bytes.remove_prefix(room);
  }
  return true;
}

bool OutputChannel::FlushLineEndBeyondBuffer()
{
  // A line end that overflows into a failed write leaves the buffer empty,
  // so the flush then writes nothing.
  const bool appended = Append(LineEnd);
  return Flush() && appended;
}

} // namespace console
