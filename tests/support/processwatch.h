// Watching a started program from outside, through /proc: whether it is
// asleep in a system call (blocked in a write to a reader that does not read,
// or waiting for input), and stopping and continuing it there. This is what
// lets a test signal a program at the moment it is blocked rather than after
// a guessed delay. Each wait has a limit and says whether it was met.
#pragma once

#include "support/processrun.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Waits until process `pid` is asleep in a system call. False when it ended
// first or `limit` passed.
bool WaitUntilBlocked(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds{10});

// Stops process `pid` with SIGSTOP, waits until it is stopped, then continues
// it with SIGCONT. False when it could not be seen stopped within `limit`.
bool StopAndContinue(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds{10});

// A program started on chosen descriptors (see StartProcess); killed and
// reaped when dropped before it has ended, so that a failed check leaves no
// process behind.
class ChildProcess {
public:
  ChildProcess(const std::vector<std::string>& command, const StandardDescriptors& descriptors,
               const std::function<void()>& prepareChild = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits for the end and records it in `result`; past `limit` the program
  // is killed and `result.timedOut` set.
  void WaitForEnd(ProcessResult& result, std::chrono::milliseconds limit = std::chrono::seconds{20});

private:
  pid_t pid_;
  bool reaped_ = false;
};
