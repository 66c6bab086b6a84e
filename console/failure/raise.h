// Raising a failure: the error object, where it happened and who called.
//
// Raising records the return addresses on the stack at once, before anything
// else happens, then hands the failure to the failure handler
// (failurehandler.h). The program's handler writes the report and ends the
// process (console/runtime.cpp); nothing unwinds, so no statement after the
// failure runs and nothing is released.
#pragma once

#include "failure/errors.h"
#include "failure/stepsite.h"

#include <array>
#include <cstddef>

namespace console {

struct RaisedFailure {
  static constexpr std::size_t MaxCallers = 16;

  const Exception* error = nullptr;
  CodeAddress failureAddress = 0;
  std::array<CodeAddress, MaxCallers> callers{};
  std::size_t callerCount = 0;
};

// Raises `error` at `site`; allocates nothing and does not return.
[[noreturn]] void Raise(const Exception& error, StepSite site);

} // namespace console
