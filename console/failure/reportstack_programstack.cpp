// The report's stack on Windows and in WebAssembly: the program's own. A
// Windows program's stack is the size its executable asks for, whatever the
// shell's limits; in WebAssembly the lookups run in the host.
#include "reportstack.h"

namespace console {

void RunOnReportStack(void (*task)())
{
  task();
}

bool HasRoomToWalkTheStack() noexcept
{
  return true;
}

} // namespace console
