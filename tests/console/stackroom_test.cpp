// A failure raised near the stack limit (ulimit -s) is still raised: the
// stack is walked only where the limit leaves the walk its room, and else
// the failure goes without its callers. Each case runs in a child process
// that sets a limit a little above the stack it uses, calls down to a depth
// leaving a chosen room, and raises there; the room is measured from the
// stack's top, so that the size of the environment above it does not count.
#include "failure/errors.h"
#include "failure/failurehandler.h"
#include "failure/raise.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace console;

namespace {

// The child's exit status: the failure reached the handler with callers or
// without them.
constexpr int RaisedWithCallers = 40;
constexpr int RaisedWithoutCallers = 41;
// Or the limit set was not kept: an emulator (qemu-user) that keeps the
// program's stack itself ignores it.
constexpr int LimitNotKept = 42;

// The top of the main thread's stack: the page after the path the program
// was started by, which the kernel puts there.
std::uintptr_t StackTop()
{
  const auto* path = reinterpret_cast<const char*>(::getauxval(AT_EXECFN)); // NOLINT(performance-no-int-to-ptr)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return (reinterpret_cast<std::uintptr_t>(path) + std::strlen(path) + page) & ~(page - 1);
}

std::uintptr_t Here()
{
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

std::size_t limit = 0; // the child's stack limit
std::size_t room = 0;  // the room to leave below the raise's caller

void EndChild(const RaisedFailure& failure)
{
  ::_exit(failure.callerCount > 0 ? RaisedWithCallers : RaisedWithoutCallers);
}

// Calls itself, a frame of about 128 bytes at a time, until no more than
// `room` is left under the limit; then raises.
[[gnu::noinline]] void RaiseAtRoom()
{
  volatile char frame[96];
  frame[0] = 0;
  const std::size_t used = StackTop() - Here();
  if (used + room + sizeof frame >= limit) {
    Raise(SharedOutOfMemory(), StepSite{reinterpret_cast<CodeAddress>(__builtin_return_address(0))});
  }
  // Through a pointer the compiler cannot see through: the raise, which
  // does not return, ends the calls.
  static void (*volatile const next)() = RaiseAtRoom;
  next();
  frame[0] = 1;
}

struct RoomCase {
  const char* name;
  std::size_t room;
  int status;
};

// The walk is given 4 KiB (StackWalkRoom); below that the failure goes
// without its callers, down to 2 KiB, about what the raise takes without
// the walk.
const RoomCase RoomCases[] = {
    {"64_kib", 64 << 10, RaisedWithCallers},
    {"8_kib", 8 << 10, RaisedWithCallers},
    {"4_5_kib", (4 << 10) + 512, RaisedWithCallers},
    {"3_5_kib", (4 << 10) - 512, RaisedWithoutCallers},
    {"2_kib", 2 << 10, RaisedWithoutCallers},
};

class RaiseNearTheStackLimit : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RaiseNearTheStackLimit, IsRaised)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's frames are far larger, and it keeps stacks of its own";
#endif
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Whole pages, as the stack grows by: then every byte above the limit
    // can be used.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    limit = (StackTop() - Here() + (256 << 10) + page - 1) & ~(page - 1);
    const rlimit stack{limit, limit};
    room = GetParam().room;
    if (::setrlimit(RLIMIT_STACK, &stack) != 0) {
      ::_exit(1);
    }
    rlimit kept{};
    if (::getrlimit(RLIMIT_STACK, &kept) != 0 || kept.rlim_cur != limit) {
      ::_exit(LimitNotKept);
    }
    SetFailureHandler(EndChild);
    // The calls the raise makes into the C library, bound now (getrlimit
    // above): binding one at its first call takes stack of its own, which a
    // program linked statically never does.
    static_cast<void>(::sysconf(_SC_PAGESIZE) + static_cast<long>(std::strlen("")) +
                      static_cast<long>(::getauxval(AT_EXECFN)));
    RaiseAtRoom();
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == LimitNotKept) {
    GTEST_SKIP() << "the stack limit set is not kept here";
  }
  EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RaiseNearTheStackLimit, ::testing::ValuesIn(RoomCases), CaseName{});

} // namespace
