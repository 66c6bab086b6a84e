// The stack a failure is reported on. Reading the debug information takes
// more stack than any step of a normal run, and walking the stack at the raise
// somewhat more too: the report runs on a stack of its own, kept for it in
// static storage, and the raise walks the stack only where the stack limit
// (ulimit -s) leaves room for it. So a failure is reported wherever a normal
// run can go, at worst without its callers.
#pragma once

#include <cstddef>

namespace console {

// The size of the report's stack: several times what the report was
// measured to use (docs/performance.md, the sizes the code is built on).
inline constexpr std::size_t ReportStackSize = std::size_t{64} << 10;

// What walking the stack at the raise may take: about twice what it was
// measured to take beyond a normal run's deepest step (ibid.).
inline constexpr std::size_t StackWalkRoom = std::size_t{4} << 10;

// Runs `task` on the report's stack, and returns when it has.
void RunOnReportStack(void (*task)());

// Whether the stack has room for StackWalkRoom more bytes below the caller.
bool HasRoomToWalkTheStack() noexcept;

} // namespace console
