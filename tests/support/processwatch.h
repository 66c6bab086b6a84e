// Watching a started program from outside, through /proc: whether it is
// asleep in a system call (blocked in a write to a reader that does not read,
// or waiting for input), and stopping and continuing it there. This is what
// lets a test signal a program at the moment it is blocked rather than after
// a guessed delay. Each wait has a limit and says whether it was met.
#pragma once

#include <chrono>
#include <sys/types.h>

// Waits until process `pid` is asleep in a system call. False when it ended
// first or `limit` passed.
bool WaitUntilBlocked(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds{10});

// Stops process `pid` with SIGSTOP, waits until it is stopped, then continues
// it with SIGCONT. False when it could not be seen stopped within `limit`.
bool StopAndContinue(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds{10});
