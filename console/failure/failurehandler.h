// The failure handler of the run: who receives a raised failure, and the
// hand-over to it that the raise of every platform makes.
#pragma once

#include "failure/raise.h"

namespace console {

// Receives a raised failure. The program's handler never returns; a test's
// handler may throw to get control back.
using FailureHandler = void (*)(const RaisedFailure& failure);

// Installs `handler`, returning the one it replaces.
FailureHandler SetFailureHandler(FailureHandler handler);

// Calls the handler with `failure`. A handler that returns has failed its
// duty, and a failure cannot go on: the process aborts then.
[[noreturn]] void HandOver(const RaisedFailure& failure);

} // namespace console
