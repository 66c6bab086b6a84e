// IOCheck: turns a pending console error code into a raised error object.
#include "failure/iocheck.h"

#include "failure/errors.h"
#include "failure/inoutres.h"
#include "failure/raise.h"

namespace console {

void RaisePendingError(StepSite site)
{
  const std::uint16_t code = InOutRes;
  InOutRes = 0;
  if (code == inoutcode::OutOfMemory) {
    Raise(SharedOutOfMemory(), site);
  }
  const EInOutError error{code};
  Raise(error, site);
}

} // namespace console
