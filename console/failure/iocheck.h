// IOCheck: the check that follows every step of a console operation.
//
// When the step has left a code in InOutRes, the check takes and clears it
// and raises the matching error object (raise.h): it does not return then.
#pragma once

#include "failure/inoutres.h"
#include "failure/stepsite.h"

namespace console {

// Raises the error that InOutRes holds, and clears it; does not return.
[[noreturn]] void RaisePendingError(StepSite site);

inline void IOCheck(StepSite site)
{
  if (InOutRes != 0) [[unlikely]] {
    RaisePendingError(site);
  }
}

} // namespace console
