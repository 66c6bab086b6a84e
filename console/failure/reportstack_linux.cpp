// The report's stack on Linux: the C library's context switch (ucontext)
// onto a static array, which costs nothing before a report (its pages are
// not touched until then). The room left on the program's stack is its
// limit less what lies between the caller and the stack's top, where the
// kernel put the path the program was started by (AT_EXECFN).
//
// Under AddressSanitizer the task runs on the program's own stack: the
// sanitizer does not follow a switch of stacks, and says so on standard
// error, which would change the report. Should the switch fail, the task runs
// where it is called.
#include "reportstack.h"

#include "startedas.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

namespace console {

#if defined(__SANITIZE_ADDRESS__)

void RunOnReportStack(void (*task)())
{
  task();
}

#else

namespace {

alignas(16) std::array<std::byte, ReportStackSize> reportStack;
void (*reportTask)() = nullptr;

// Kept out of the stacks themselves, as the saved contexts are large.
ucontext_t caller;
ucontext_t report;

void RunReportTask()
{
  reportTask();
}

} // namespace

void RunOnReportStack(void (*task)())
{
  if (::getcontext(&report) != 0) {
    task();
    return;
  }
  report.uc_stack.ss_sp = reportStack.data();
  report.uc_stack.ss_size = reportStack.size();
  report.uc_link = &caller;
  reportTask = task;
  ::makecontext(&report, RunReportTask, 0);
  if (::swapcontext(&caller, &report) != 0) {
    task();
  }
}

#endif

bool HasRoomToWalkTheStack() noexcept
{
  rlimit limit{};
  const char* startedAs = StartedAsPath();
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || startedAs == nullptr) {
    return true;
  }
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(startedAs) + std::strlen(startedAs) + page) & ~(page - 1);
  const char here = 0;
  const std::uintptr_t used = top - reinterpret_cast<std::uintptr_t>(&here);
  return used + StackWalkRoom <= limit.rlim_cur;
}

} // namespace console
