// A program run on a pseudo-terminal, typed at as a person would: the test
// waits for a prompt to be on screen before it types the answer.
#pragma once

#include "support/descriptor.h"
#include "support/processrun.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class PtySession {
public:
  // Starts `command` (a program and its arguments, as ProgramCommand gives
  // it) on a new pseudo-terminal of 80 columns and 25 rows whose output is
  // passed through unchanged (no CR LF post-processing). Available() is
  // false when no pseudo-terminal can be had here. `prepareChild` runs in
  // the child, on the terminal, just before the program starts.
  explicit PtySession(const std::vector<std::string>& command, const std::function<void()>& prepareChild = {});
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Available() const { return child_.has_value(); }
  pid_t Pid() const { return child_ ? child_->Pid() : -1; }

  // Reads until the screen (everything shown so far) ends with `text`.
  bool WaitForScreenEnding(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds{10});
  // Reads until `done` holds for the bytes shown so far (checked also before
  // the first read); whether it came to hold within `limit`.
  bool WaitUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds{10});
  // Reads whatever comes within `span`, or until the program closes the
  // terminal.
  void ReadFor(std::chrono::milliseconds span);
  // Waits until the program has taken the terminal out of line editing, as
  // Wine's console does to read keys itself: what is typed before that is
  // echoed and edited by the terminal. Whether it did within `limit`.
  bool WaitForKeyInput(std::chrono::milliseconds limit = std::chrono::seconds{10});
  // Makes Ctrl-Z an ordinary key on the terminal: with its suspend
  // character (VSUSP) disabled, the terminal no longer stops the program for
  // it, and the byte reaches whoever reads the terminal, as at a Windows
  // console. Whether the terminal took the change.
  bool DisableSuspendKey();
  // Types `keys` as they are (a Ctrl-D is "\x04").
  void Type(const std::string& keys);
  // Types `line` and Enter.
  void TypeLine(const std::string& line);
  // Whether the program is still running.
  bool Running();
  // Waits for the program's end; its exit status, or empty if it did not end.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds{10});

  const std::string& Screen() const { return screen_; }

private:
  // Starts the command on a new terminal.
  void Start();
  // After the program ended before the screen showed a byte: whether that
  // was Wine's start-up failing (WineFailedToStart), the program then
  // started once more on a new terminal. Never twice.
  bool StartedAgain();
  bool ReadSome(std::chrono::milliseconds limit);
  // Reads, 20 ms at a time, until `met` holds (checked also before the first
  // read); false when `limit` passed or the program ended first.
  bool ReadWhileRunningUntil(const std::function<bool()>& met, std::chrono::milliseconds limit);

  std::vector<std::string> command_;
  std::function<void()> prepareChild_;
  bool startedAgain_ = false;
  Descriptor master_;
  // Declared after the terminal, so that the program is killed and reaped
  // before the terminal is closed.
  std::optional<ChildProcess> child_;
  std::optional<int> status_; // the exit status, -1 when a signal ended it
  std::string screen_;
};

// The end of a dialogue: checks that the program, its output read for
// `span`, is still running, waiting for its last line; types `line`; checks
// that the program then exits with status 0 within `limit`.
void ExpectWaitForTheLastLine(PtySession& session, const std::string& line, std::chrono::milliseconds span,
                              std::chrono::milliseconds limit = std::chrono::seconds{10});

// One step of a dialogue typed at a terminal: what the screen must show before
// the answer is typed.
struct Exchange {
  std::string prompt;
  std::string answer;
};

// Runs a dialogue: waits for each prompt to show (`promptShown`: whether it
// did) and for the program to wait for its answer (`waitsForAnswer`), then
// types the answer. `view` makes of the screen's bytes what a failure shows.
void Converse(PtySession& session, const std::vector<Exchange>& dialogue,
              const std::function<bool(PtySession&, const std::string& prompt)>& promptShown,
              const std::function<bool(PtySession&)>& waitsForAnswer,
              const std::function<std::string(const std::string&)>& view = {});

// carfleet's dialogue for one utility vehicle (Beta, aged 4, 9 horsepower,
// 2000 of cubic capacity), ended by STOP: its tax sum is 310.
std::vector<Exchange> FleetOfOneUtility();
