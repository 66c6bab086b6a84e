// Watching a process through /proc; see processwatch.h.
//
// /proc/PID/stat gives the state letter (S sleeping, T stopped, Z ended);
// /proc/PID/syscall gives the number of the system call a sleeping process is
// in, or "running", or -1 when it sleeps outside any call.
#include "support/processwatch.h"

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The state letter of `pid`, or 'X' when it is gone.
char StateOf(pid_t pid)
{
  std::ifstream stat{"/proc/" + std::to_string(pid) + "/stat"};
  std::string line;
  std::getline(stat, line);
  // The state follows the command name, which is in parentheses and may
  // itself hold blanks or parentheses.
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? 'X' : line[close + 2];
}

bool SleepsInSystemCall(pid_t pid)
{
  std::ifstream syscall{"/proc/" + std::to_string(pid) + "/syscall"};
  long number = -1;
  return syscall >> number && number >= 0 && StateOf(pid) == 'S';
}

// Polls `met` until it holds or `limit` passes, or until `gone` holds.
template <typename Met, typename Gone>
bool PollUntil(Met met, Gone gone, std::chrono::milliseconds limit)
{
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (met()) {
      return true;
    }
    if (gone()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds{200});
  }
  return false;
}

bool Ended(pid_t pid)
{
  const char state = StateOf(pid);
  return state == 'Z' || state == 'X';
}

} // namespace

bool WaitUntilBlocked(pid_t pid, std::chrono::milliseconds limit)
{
  return PollUntil([pid] { return SleepsInSystemCall(pid); }, [pid] { return Ended(pid); }, limit);
}

bool StopAndContinue(pid_t pid, std::chrono::milliseconds limit)
{
  ::kill(pid, SIGSTOP);
  const bool stopped = PollUntil([pid] { return StateOf(pid) == 'T'; }, [pid] { return Ended(pid); }, limit);
  ::kill(pid, SIGCONT);
  return stopped;
}
