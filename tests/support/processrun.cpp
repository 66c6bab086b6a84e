// Running a child process: pipes for the three standard streams, a poll loop
// that feeds input and drains output together (so neither side can block the
// other), and a deadline after which the child is killed.
#include "support/processrun.h"

#include "support/descriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok, const char* what)
{
  if (!ok) {
    throw std::runtime_error(std::string{what} + " failed");
  }
}

} // namespace

// The pointers borrow the strings of `command`, which must stay alive and unchanged while the
// vector is in use.
std::vector<char*> ArgumentVector(const std::vector<std::string>& command)
{
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& argument : command) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  return arguments;
}

// Ignoring SIGPIPE lasts for the rest of the test process, and an ignored signal stays ignored
// across execv, so the child restores the default before it starts the program. When execv fails,
// the child leaves with status 127 through _exit, which runs none of the test process's exit
// handlers.
pid_t StartProcess(const std::vector<std::string>& command, const StandardDescriptors& descriptors,
                   const std::function<void()>& prepareChild)
{
  std::vector<char*> arguments = ArgumentVector(command);
  // A test process must survive a child that stops reading its input.
  std::signal(SIGPIPE, SIG_IGN);
  const pid_t child = ::fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    for (std::size_t fd = 0; fd < descriptors.size(); ++fd) {
      if (descriptors[fd] >= 0) {
        ::dup2(descriptors[fd], static_cast<int>(fd));
      }
    }
    // Runs after the descriptors are in place, so a preparation can still redirect a stream that
    // was left at -1.
    if (prepareChild) {
      prepareChild();
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
  }
  return child;
}

void KillAndReap(pid_t pid)
{
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

void SetNonBlocking(int fd)
{
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Only one of the two fields is written: a process ended by a signal keeps the status -1 that
// `result` began with.
void RecordEnd(int waitStatus, ProcessResult& result)
{
  if (WIFEXITED(waitStatus)) {
    result.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    result.signal = WTERMSIG(waitStatus);
  }
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const StandardDescriptors& descriptors,
                           const std::function<void()>& prepareChild)
    : pid_(StartProcess(command, descriptors, prepareChild))
{
}

ChildProcess::~ChildProcess()
{
  if (!reaped_) {
    KillAndReap(pid_);
  }
}

// With WNOHANG, waitpid returns 0 while the program still runs, which gives false and leaves
// `result` alone. Once `reaped_` is set, the destructor no longer signals the process id, which
// the system may by then have given to another process.
bool ChildProcess::Reap(ProcessResult& result, int options)
{
  int status = 0;
  if (::waitpid(pid_, &status, options) != pid_) {
    return false;
  }
  reaped_ = true;
  RecordEnd(status, result);
  return true;
}

// Only the call that does the reaping fills `result`; later calls return true and leave theirs
// untouched, so a caller must keep the first one.
bool ChildProcess::ReapIfEnded(ProcessResult& result)
{
  return reaped_ || Reap(result, WNOHANG);
}

void ChildProcess::WaitForEnd(ProcessResult& result, std::chrono::milliseconds limit)
{
  // Polled rather than waited for, to have a limit: waitpid has none.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ReapIfEnded(result)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      ::kill(pid_, SIGKILL);
      // Blocks until the killed program is gone, so `result` holds SIGKILL as its signal, or the
      // real exit status if the program ended just before the kill.
      Reap(result, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds{200});
  }
}

namespace {

// One run of `command`; see RunProcess.
ProcessResult RunProcessOnce(const std::vector<std::string>& command, const std::string& input,
                             const ProcessOptions& options)
{
  StreamEnds in = OpenPipe(Direction::ToProgram);
  StreamEnds out = OpenPipe(Direction::FromProgram);
  StreamEnds err = OpenPipe(Direction::FromProgram);
  const pid_t child = StartProcess(command,
                                   {options.feedInput ? in.program.Get() : -1,
                                    options.captureOut ? out.program.Get() : -1, err.program.Get()},
                                   options.prepareChild);
  // The child has its own copies by now. If the write ends stayed open here, the reads below would
  // never see the end of the output, and the loop would run until the deadline.
  in.program.Close();
  out.program.Close();
  err.program.Close();
  // With nothing to feed, closing the pipe at once lets a program that reads it see the end of its
  // input.
  if (!options.feedInput || input.empty()) {
    in.test.Close();
  } else {
    // A blocking write of a long input could stall here while the child waits for its own output
    // to be drained.
    SetNonBlocking(in.test.Get());
  }
  if (!options.captureOut) {
    out.test.Close();
  }

  ProcessResult result;
  std::size_t fed = 0;
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  while (in.test.IsOpen() || out.test.IsOpen() || err.test.IsOpen()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    std::vector<pollfd> watched;
    if (in.test.IsOpen()) {
      watched.push_back({in.test.Get(), POLLOUT, 0});
    }
    if (out.test.IsOpen()) {
      watched.push_back({out.test.Get(), POLLIN, 0});
    }
    if (err.test.IsOpen()) {
      watched.push_back({err.test.Get(), POLLIN, 0});
    }
    // An interrupted poll is not an error: the entries keep their zero `revents`, the loop below
    // skips them, and the next round computes the remaining time afresh.
    if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
      break;
    }
    for (const pollfd& entry : watched) {
      if (entry.revents == 0) {
        continue;
      }
      if (entry.fd == in.test.Get()) {
        const ssize_t put = ::write(in.test.Get(), input.data() + fed, input.size() - fed);
        if (put > 0) {
          fed += static_cast<std::size_t>(put);
        }
        // EAGAIN only means that the pipe is full, so feeding goes on in a later round. Another
        // error, such as EPIPE from a child that closed its input, ends the feeding without
        // failing the run. Closing after the last byte tells the child that its input is over.
        if ((put < 0 && errno != EAGAIN) || fed == input.size()) {
          in.test.Close();
        }
        continue;
      }
      char buffer[65536];
      const ssize_t got = ::read(entry.fd, buffer, sizeof buffer);
      std::string& into = entry.fd == out.test.Get() ? result.out : result.err;
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
      } else {
        (entry.fd == out.test.Get() ? out.test : err.test).Close();
      }
    }
  }
  // After a break some ends may still be open. They are closed before the wait, so that the child
  // is not left blocked on a pipe that nobody serves.
  in.test.Close();
  out.test.Close();
  err.test.Close();
  int status = 0;
  ::waitpid(child, &status, 0);
  RecordEnd(status, result);
  return result;
}

// Whether `command` runs its program under Wine: a word of it is Wine's
// loader.
bool UnderWine(const std::vector<std::string>& command)
{
  for (const std::string& word : command) {
    // When the word has no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
    // word; "/usr/bin/wine64" gives "wine64".
    const std::string_view name = std::string_view{word}.substr(word.rfind('/') + 1);
    if (name == "wine" || name == "wine64") {
      return true;
    }
  }
  return false;
}

} // namespace

bool WineFailedToStart(const std::vector<std::string>& command, const ProcessResult& result)
{
  if (!UnderWine(command) || result.status != 1 || !result.out.empty() || !result.err.empty()) {
    return false;
  }
  std::cout << "Wine's start-up failed (status 1, not a byte written): the run is made once more\n";
  return true;
}

// Each attempt gets the whole input and runs `prepareChild` again, so a preparation must bear
// being run twice. The second result is returned whatever it is.
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& input, const ProcessOptions& options)
{
  ProcessResult result = RunProcessOnce(command, input, options);
  if (WineFailedToStart(command, result)) {
    result = RunProcessOnce(command, input, options);
  }
  return result;
}

// The closure keeps the pointer, not a copy of the text, so `locale` must outlive each run that
// uses it. Run as a child's preparation, it leaves the test process's environment unchanged.
std::function<void()> InLocale(const char* locale)
{
  return [locale] {
    if (locale != nullptr) {
      ::setenv("LC_ALL", locale, 1);
    }
  };
}
