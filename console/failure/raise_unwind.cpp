// Raising a failure: the stack is walked with the unwinder of the toolchain,
// which reads the unwind tables and allocates nothing.
#include "failure/raise.h"

#include "failure/failurehandler.h"
#include "reportstack.h"

#include <unwind.h>

namespace console {

namespace {

struct StackWalk {
  RaisedFailure* failure;
  bool reachedSite;
};

_Unwind_Reason_Code RecordFrame(_Unwind_Context* context, void* data)
{
  auto& walk = *static_cast<StackWalk*>(data);
  const CodeAddress address = _Unwind_GetIP(context);
  RaisedFailure& failure = *walk.failure;
  // The frames up to the failure address belong to the console itself.
  if (!walk.reachedSite) {
    walk.reachedSite = address == failure.failureAddress;
    return _URC_NO_REASON;
  }
  if (address == 0 || failure.callerCount == RaisedFailure::MaxCallers) {
    return _URC_END_OF_STACK;
  }
  failure.callers[failure.callerCount++] = address;
  return _URC_NO_REASON;
}

} // namespace

void Raise(const Exception& error, StepSite site)
{
  RaisedFailure failure;
  failure.error = &error;
  failure.failureAddress = site.address;
  // Where the stack has no room for the walk, the failure goes without its
  // callers rather than unreported (failure/reportstack.h).
  if (HasRoomToWalkTheStack()) {
    StackWalk walk{&failure, false};
    _Unwind_Backtrace(RecordFrame, &walk);
  }
  HandOver(failure);
}

} // namespace console
