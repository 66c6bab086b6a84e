// IOCheck: the check that follows every step of a console operation.
//
// When the step has left a code in InOutRes, the check takes and clears it
// and raises the matching error object (raise.h): it does not return then.
#pragma once

#include "console/inoutres.h"

#include <cstdint>

using CodeAddress = std::uintptr_t;

// The place in the program of a console step: the return address of the
// console operation into the routine that called it.
struct StepSite {
  CodeAddress address;
};

// The return address of the function this is written in. It must stand in a
// function that is never inlined, so that the address lies in its caller.
#define CALLER_SITE() \
  (StepSite{reinterpret_cast<CodeAddress>(__builtin_extract_return_addr(__builtin_return_address(0)))})

// Raises the error that InOutRes holds, and clears it; does not return.
[[noreturn]] void RaisePendingError(StepSite site);

inline void IOCheck(StepSite site)
{
  if (InOutRes != 0) [[unlikely]] {
    RaisePendingError(site);
  }
}
