// Running a child process: pipes for the three standard streams, a poll loop
// that feeds input and drains output together (so neither side can block the
// other), and a deadline after which the child is killed.
#include "support/processrun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok, const char* what)
{
  if (!ok) {
    throw std::runtime_error(std::string{what} + " failed");
  }
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe()
  {
    int fds[2];
    Check(::pipe2(fds, O_CLOEXEC) == 0, "pipe");
    read = fds[0];
    write = fds[1];
  }
};

void CloseIfOpen(int& fd)
{
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

} // namespace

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

void RecordEnd(int waitStatus, ProcessResult& result)
{
  if (WIFEXITED(waitStatus)) {
    result.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    result.signal = WTERMSIG(waitStatus);
  }
}

ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& input, const ProcessOptions& options)
{
  Pipe in;
  Pipe out;
  Pipe err;
  const pid_t child = StartProcess(
      command, {options.feedInput ? in.read : -1, options.captureOut ? out.write : -1, err.write}, options.prepareChild);
  ::close(in.read);
  ::close(out.write);
  ::close(err.write);
  if (!options.feedInput || input.empty()) {
    CloseIfOpen(in.write);
  } else {
    SetNonBlocking(in.write);
  }
  if (!options.captureOut) {
    CloseIfOpen(out.read);
  }

  ProcessResult result;
  std::size_t fed = 0;
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  while (in.write >= 0 || out.read >= 0 || err.read >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    std::vector<pollfd> watched;
    if (in.write >= 0) {
      watched.push_back({in.write, POLLOUT, 0});
    }
    if (out.read >= 0) {
      watched.push_back({out.read, POLLIN, 0});
    }
    if (err.read >= 0) {
      watched.push_back({err.read, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
      break;
    }
    for (const pollfd& entry : watched) {
      if (entry.revents == 0) {
        continue;
      }
      if (entry.fd == in.write) {
        const ssize_t put = ::write(in.write, input.data() + fed, input.size() - fed);
        if (put > 0) {
          fed += static_cast<std::size_t>(put);
        }
        if ((put < 0 && errno != EAGAIN) || fed == input.size()) {
          CloseIfOpen(in.write);
        }
        continue;
      }
      char buffer[65536];
      const ssize_t got = ::read(entry.fd, buffer, sizeof buffer);
      std::string& into = entry.fd == out.read ? result.out : result.err;
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
      } else {
        CloseIfOpen(entry.fd == out.read ? out.read : err.read);
      }
    }
  }
  CloseIfOpen(in.write);
  CloseIfOpen(out.read);
  CloseIfOpen(err.read);
  int status = 0;
  ::waitpid(child, &status, 0);
  RecordEnd(status, result);
  return result;
}

std::string SourceRoot()
{
  return SOURCE_ROOT;
}

std::function<void()> InLocale(const char* locale)
{
  return [locale] {
    if (locale != nullptr) {
      ::setenv("LC_ALL", locale, 1);
    }
  };
}
