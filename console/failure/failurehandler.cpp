// The failure handler of the run: SetFailureHandler and the hand-over.
#include "failure/failurehandler.h"

#include <cstdlib>

namespace console {

namespace {

FailureHandler handler = nullptr;

} // namespace

FailureHandler SetFailureHandler(FailureHandler newHandler)
{
  const FailureHandler old = handler;
  handler = newHandler;
  return old;
}

void HandOver(const RaisedFailure& failure)
{
  if (handler != nullptr) {
    handler(failure);
  }
  std::abort();
}

} // namespace console
