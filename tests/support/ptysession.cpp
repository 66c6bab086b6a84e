// The pseudo-terminal session; see ptysession.h.
#include "support/ptysession.h"

#include "support/processrun.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

void PassOutputUnchanged(int fd)
{
  termios mode;
  ::tcgetattr(fd, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(fd, TCSANOW, &mode);
}

PtySession::PtySession(const std::vector<std::string>& command, const std::function<void()>& prepareChild)
{
  std::vector<char*> arguments = ArgumentVector(command);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t child = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child < 0) {
    return;
  }
  if (child == 0) {
    PassOutputUnchanged(0);
    if (prepareChild) {
      prepareChild();
    }
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
  }
  child_ = child;
}

PtySession::~PtySession()
{
  if (Available() && !status_) {
    KillAndReap(child_);
  }
  if (master_ >= 0) {
    ::close(master_);
  }
}

bool PtySession::ReadSome(std::chrono::milliseconds limit)
{
  pollfd watched{master_, POLLIN, 0};
  if (::poll(&watched, 1, static_cast<int>(limit.count())) <= 0) {
    return false;
  }
  char buffer[4096];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) {
    return false;
  }
  screen_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool PtySession::WaitUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done(screen_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(left)) {
      return done(screen_);
    }
  }
  return true;
}

bool PtySession::WaitForScreenEnding(const std::string& text, std::chrono::milliseconds limit)
{
  return WaitUntil([&text](const std::string& screen) { return screen.ends_with(text); }, limit);
}

void PtySession::ReadFor(std::chrono::milliseconds span)
{
  // Until the span is over, or the program has closed the terminal.
  WaitUntil([](const std::string& /*screen*/) { return false; }, span);
}

bool PtySession::ReadWhileRunningUntil(const std::function<bool()>& met, std::chrono::milliseconds limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (met()) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline || !Running()) {
      return false;
    }
    ReadSome(std::chrono::milliseconds{20});
  }
}

bool PtySession::WaitForKeyInput(std::chrono::milliseconds limit)
{
  return ReadWhileRunningUntil(
      [this] {
        termios mode;
        return ::tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
      },
      limit);
}

// Not const: typing changes the session's terminal, though no member changes.
void PtySession::TypeLine(const std::string& line) // NOLINT(readability-make-member-function-const)
{
  const std::string typed = line + "\r"; // Enter, which the terminal delivers as LF
  static_cast<void>(::write(master_, typed.data(), typed.size()));
}

bool PtySession::Running()
{
  if (status_) {
    return false;
  }
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) == child_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds limit)
{
  ReadWhileRunningUntil([this] { return !Running(); }, limit);
  return status_; // empty while the program runs
}

void ExpectWaitForTheLastLine(PtySession& session, const std::string& line, std::chrono::milliseconds span,
                              std::chrono::milliseconds limit)
{
  session.ReadFor(span);
  EXPECT_TRUE(session.Running()) << "the program must wait for Enter";
  session.TypeLine(line);
  EXPECT_EQ(session.WaitForExit(limit), 0);
}

std::vector<Exchange> FleetOfOneUtility()
{
  const std::string question = "Saisie nouvelle voiture (STOP ou autre) ? ";
  return {{question, "oui"},
          {"Type du vehicule (1 : utilitaire, autre : normal) ? ", "1"},
          {"Marque = ", "Beta"},
          {"Age = ", "4"},
          {"Puissance fiscale = ", "9"},
          {"Cubage : ", "2000"},
          {question, "STOP"}};
}
