// Runs a program as a child process on given input and collects what it
// wrote and how it ended. Every run has a time limit. The commands that
// start the programs under test are programcommand.h's.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1; // the exit status, when it exited
  int signal = 0;  // the signal that ended it, if one did
  bool timedOut = false;
};

struct ProcessOptions {
  // Runs in the child before the program starts: redirections, limits.
  std::function<void()> prepareChild;
  // Whether standard output is read through a pipe (otherwise the child's
  // preparation decides where it goes).
  bool captureOut = true;
  // Whether standard input is fed from `input` through a pipe.
  bool feedInput = true;
  std::chrono::milliseconds limit{20'000};
};

// Runs `command` (the program and its arguments). A run under Wine whose
// start-up failed (WineFailedToStart) is made once more.
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& input,
                         const ProcessOptions& options = {});

// Wine's own start-up fails now and then, before the program runs: status 1
// and not a byte on either stream. No program of ours ever exits 1, so such a
// run is made once more: whether `result`, of a run of `command`, is one;
// when it is, the test's output says that the run is made again. Any other
// failure, or a second such start, stands.
bool WineFailedToStart(const std::vector<std::string>& command, const ProcessResult& result);

// The descriptors a started program gets as its standard input, output and
// error; -1 leaves the test process's own in place.
using StandardDescriptors = std::array<int, 3>;

// The argument vector that execv takes for `command`: pointers to its
// strings, then a null pointer. Made before the fork, so that the child has
// nothing to allocate.
std::vector<char*> ArgumentVector(const std::vector<std::string>& command);

// Starts `command` on `descriptors`, running `prepareChild` in the child just
// before the program; returns the child's process id. The caller reaps it.
pid_t StartProcess(const std::vector<std::string>& command, const StandardDescriptors& descriptors,
                   const std::function<void()>& prepareChild = {});

// Makes the open file description of `fd` non-blocking, keeping its other
// status flags.
void SetNonBlocking(int fd);

// Kills a started process that has not been reaped, and reaps it.
void KillAndReap(pid_t pid);

// Puts a wait status (from waitpid) into `result`: the exit status or the
// signal that ended the process.
void RecordEnd(int waitStatus, ProcessResult& result);

// A program started on chosen descriptors (see StartProcess); killed and
// reaped when dropped before it has ended, so that a failed check leaves no
// process behind. Until it is reaped, its process id names no other process.
class ChildProcess {
public:
  ChildProcess(const std::vector<std::string>& command, const StandardDescriptors& descriptors,
               const std::function<void()>& prepareChild = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Whether the program has ended, without waiting. Its end is recorded in
  // `result` when it is found ended; it is reaped then.
  bool ReapIfEnded(ProcessResult& result);
  // Waits for the end and records it in `result`; past `limit` the program
  // is killed and `result.timedOut` set.
  void WaitForEnd(ProcessResult& result, std::chrono::milliseconds limit = std::chrono::seconds{20});

private:
  // Reaps the program with waitpid's `options` and records its end; false
  // when there was none to reap.
  bool Reap(ProcessResult& result, int options);

  pid_t pid_;
  bool reaped_ = false;
};

// A child's preparation that sets LC_ALL to `locale`, so that the program
// (or its launcher) starts in that locale; a null `locale` leaves the
// child's environment as it is.
std::function<void()> InLocale(const char* locale);
