// The pseudo-terminal session; see ptysession.h.
#include "support/ptysession.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// The command and its preparation are kept as members because StartedAgain may have to start the
// program a second time.
PtySession::PtySession(const std::vector<std::string>& command, const std::function<void()>& prepareChild)
    : command_(command), prepareChild_(prepareChild)
{
  Start();
}

void PtySession::Start()
{
  StreamEnds terminal = OpenTerminal();
  // Without a terminal `child_` stays empty, which is what makes Available() false.
  if (!terminal.program.IsOpen()) {
    return;
  }
  const int fd = terminal.program.Get();
  // One descriptor serves all three streams. StartProcess has already put it on descriptor 0 when
  // this preparation runs, so the ioctl reaches the new terminal; setsid comes first because only
  // a session leader can take a controlling terminal.
  child_.emplace(command_, StandardDescriptors{fd, fd, fd}, [this] {
    // The terminal becomes the controlling one of a session of its own.
    ::setsid();
    ::ioctl(0, TIOCSCTTY, 0);
    if (prepareChild_) {
      prepareChild_();
    }
  });
  master_ = std::move(terminal.test);
}

bool PtySession::StartedAgain()
{
  if (startedAgain_ || !child_ || !screen_.empty()) {
    return false;
  }
  ProcessResult end;
  // Running() may have reaped the program already, and its end is reported only once, so the kept
  // status is used then. Otherwise the program gets five seconds to end; if it is killed after
  // that, its status is -1, which does not count as a failed start.
  if (!status_) {
    child_->WaitForEnd(end, std::chrono::seconds{5});
    status_ = end.status;
  }
  end.status = *status_;
  if (!WineFailedToStart(command_, end)) {
    return false;
  }
  // Set before the new start, so a second failure stands. The old child is dropped before its
  // terminal, and the old status is cleared, or Running() would take the new program for ended.
  startedAgain_ = true;
  child_.reset();
  master_ = Descriptor{};
  status_.reset();
  Start();
  return true;
}

bool PtySession::ReadSome(std::chrono::milliseconds limit)
{
  return ReadOnce(master_.Get(), screen_, 4096, limit);
}

// The deadline is fixed at the start, so a restart of the program gets only the time that is left.
// Each way out tests `done` once more, since the last read may have completed what was awaited.
bool PtySession::WaitUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done(screen_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return done(screen_);
    }
    if (!ReadSome(left) && !StartedAgain()) {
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

// `met` is tested before the program's state, so a condition that comes to hold as the program
// ends still counts. The short reads test it about every 20 ms even when nothing is written, and
// they drain the terminal so that the program does not block on its output.
bool PtySession::ReadWhileRunningUntil(const std::function<bool()>& met, std::chrono::milliseconds limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (met()) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline || (!Running() && !StartedAgain())) {
      return false;
    }
    ReadSome(std::chrono::milliseconds{20});
  }
}

bool PtySession::WaitForKeyInput(std::chrono::milliseconds limit)
{
  return ReadWhileRunningUntil(
      [this] {
        // The mode asked for through the master side is that of the terminal the program uses;
        // ICANON is the flag for line editing.
        termios mode;
        return ::tcgetattr(master_.Get(), &mode) == 0 && (mode.c_lflag & ICANON) == 0;
      },
      limit);
}

// Not const: the session's terminal changes, though no member does.
bool PtySession::DisableSuspendKey() // NOLINT(readability-make-member-function-const)
{
  // The current settings are read first and written back with one character changed, so the rest
  // of the mode survives.
  termios mode;
  if (::tcgetattr(master_.Get(), &mode) != 0) {
    return false;
  }
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  return ::tcsetattr(master_.Get(), TCSANOW, &mode) == 0;
}

// Not const: typing changes the session's terminal, though no member changes.
void PtySession::Type(const std::string& keys) // NOLINT(readability-make-member-function-const)
{
  static_cast<void>(::write(master_.Get(), keys.data(), keys.size()));
}

void PtySession::TypeLine(const std::string& line)
{
  Type(line + "\r"); // Enter, which the terminal delivers as LF
}

bool PtySession::Running()
{
  ProcessResult end;
  // Asked only until the status is known: a later ReapIfEnded would return true with `end`
  // unfilled, and -1 would replace the real status.
  if (!status_ && child_ && child_->ReapIfEnded(end)) {
    status_ = end.status;
  }
  return child_ && !status_;
}

std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds limit)
{
  // The result of the wait is not needed: Running() sets `status_` when it finds the program
  // ended, and otherwise it stays empty.
  ReadWhileRunningUntil([this] { return !Running(); }, limit);
  return status_; // empty while the program runs
}

// A failed ASSERT_TRUE returns from this function only, so the remaining answers are not typed but
// the caller goes on; it must check for the failure itself if its next steps depend on the
// dialogue.
void Converse(PtySession& session, const std::vector<Exchange>& dialogue,
              const std::function<bool(PtySession&, const std::string& prompt)>& promptShown,
              const std::function<bool(PtySession&)>& waitsForAnswer,
              const std::function<std::string(const std::string&)>& view)
{
  const auto shown = [&session, &view] { return view ? view(session.Screen()) : session.Screen(); };
  for (const Exchange& step : dialogue) {
    ASSERT_TRUE(promptShown(session, step.prompt)) << "prompt not shown: " << step.prompt << "\nscreen:\n"
                                                   << shown();
    ASSERT_TRUE(waitsForAnswer(session)) << "the program does not wait for its answer; screen:\n"
                                         << shown();
    session.TypeLine(step.answer);
  }
}

void ExpectWaitForTheLastLine(PtySession& session, const std::string& line, std::chrono::milliseconds span,
                              std::chrono::milliseconds limit)
{
  // Reading for the whole span first gives a program that wrongly ends early the time to do so,
  // before Running() is asked.
  session.ReadFor(span);
  EXPECT_TRUE(session.Running()) << "the program must wait for Enter";
  session.TypeLine(line);
  // An empty result, from a program that did not end within `limit`, also differs from 0 and fails
  // the check.
  EXPECT_EQ(session.WaitForExit(limit), 0);
}

std::vector<Exchange> FleetOfOneUtility()
{
  // Asked before each vehicle, so it opens the dialogue and, answered with STOP, closes it.
  const std::string question = "Saisie nouvelle voiture (STOP ou autre) ? ";
  return {{question, "oui"},
          {"Type du vehicule (1 : utilitaire, autre : normal) ? ", "1"},
          {"Marque = ", "Beta"},
          {"Age = ", "4"},
          {"Puissance fiscale = ", "9"},
          {"Cubage : ", "2000"},
          {question, "STOP"}};
}
