// The path a Linux program was started by, as the kernel hands it over
// (AT_EXECFN): the string stands at the very top of the program's stack.
// Null when the kernel gave none.
#pragma once

#include <sys/auxv.h>

namespace console {

inline const char* StartedAsPath() noexcept
{
  // The auxiliary vector holds the string's address as an integer.
  return reinterpret_cast<const char*>(::getauxval(AT_EXECFN)); // NOLINT(performance-no-int-to-ptr)
}

} // namespace console
