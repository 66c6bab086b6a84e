// The input channel's refills; see inputchannel.h.
#include "io/inputchannel.h"

namespace console {

void InputChannel::Open(ByteSource& source)
{
  source_ = &source;
  position_ = fill_ = 0;
}

std::uint16_t InputChannel::Refill()
{
  assert(source_ != nullptr);
  const ReadOutcome outcome = source_->Read(buffer_);
  position_ = 0;
  fill_ = outcome.error == 0 ? outcome.count : 0;
  return outcome.error;
}

} // namespace console
