// The input channel's refills; see inputchannel.h.
#include "io/inputchannel.h"

#include "failure/inoutres.h"

void InputChannel::Open(ByteSource& source)
{
  source_ = &source;
  position_ = fill_ = 0;
}

bool InputChannel::Refill()
{
  const platform::ReadOutcome outcome = source_->Read(buffer_);
  position_ = 0;
  fill_ = outcome.error == 0 ? outcome.count : 0;
  if (outcome.error != 0) {
    InOutRes = outcome.error;
  }
  return fill_ > 0;
}

bool InputChannel::RefillUnlessPending()
{
  return InOutRes == 0 && Refill();
}
