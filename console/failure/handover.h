// The hand-over of a raised failure to the installed failure handler, shared
// by the raise of every platform.
#pragma once

#include "failure/raise.h"

// Calls the handler with `failure`. A handler that returns has failed its
// duty, and a failure cannot go on: the process aborts then.
[[noreturn]] void HandOver(const RaisedFailure& failure);
