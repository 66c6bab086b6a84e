// The standard streams in a hostile setting: a reader that takes its time
// while the program is stopped and continued in the middle of a write, a
// socket with a small send buffer, descriptors that the parent left
// non-blocking. Every run must give the bytes and the status of a plain run
// on pipes: no byte lost, no failure reported that did not happen.
//
// Nothing here waits a guessed time: the test signals the program, or feeds
// it, once /proc shows it blocked.
#include "support/casename.h"
#include "support/descriptor.h"
#include "support/processrun.h"
#include "support/processwatch.h"
#include "support/programcommand.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A pipe from the program of the smallest capacity, so that a slow reader
// holds the program up soon.
StreamEnds OutputPipe()
{
  StreamEnds pipe = OpenPipe(Direction::FromProgram);
  ::fcntl(pipe.test.Get(), F_SETPIPE_SZ, 4096);
  return pipe;
}

StreamEnds OutputTerminal()
{
  StreamEnds terminal = OpenTerminal();
  EXPECT_TRUE(terminal.test.IsOpen()) << "no pseudo-terminal here";
  return terminal;
}

StreamEnds OutputSocket()
{
  StreamEnds socket = OpenLoopbackStream(true);
  EXPECT_TRUE(socket.test.IsOpen()) << "no loopback stream here";
  return socket;
}

// Writes all of `bytes` to the test's end of a stream, which blocks until
// the program has taken them.
void WriteAll(int fd, std::string_view bytes)
{
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno != EINTR) {
      ADD_FAILURE() << "the test could not write its input";
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put > 0 ? put : 0));
  }
}

// Reads until the end, or until nothing has come for `quiet`.
std::string ReadToEnd(int fd, std::chrono::milliseconds quiet = 10s)
{
  std::string read;
  while (ReadOnce(fd, read, 65536, quiet)) {
  }
  return read;
}

// The plain run the others must equal: standard input and output on pipes.
ProcessResult PlainRun(const std::string& program, const std::string& input, const char* locale)
{
  ProcessOptions options;
  options.prepareChild = InLocale(locale);
  return RunProcess(ProgramCommand(program), input, options);
}

// carfleet started on three streams. The program's ends are closed once it
// has them: the test keeps only its own.
class CarfleetRun {
public:
  CarfleetRun(StreamEnds& in, StreamEnds& out, StreamEnds& err, const char* locale)
      : child_{ProgramCommand("carfleet"), {in.program.Get(), out.program.Get(), err.program.Get()}, InLocale(locale)},
        err_{err.test.Get()}
  {
    in.program.Close();
    out.program.Close();
    err.program.Close();
  }

  pid_t Pid() const { return child_.Pid(); }
  // What it wrote on its standard error, read until the end or a second's
  // quiet.
  std::string Errors() const { return ReadToEnd(err_, 1s); }
  // Waits for its end, then reads its standard error.
  ProcessResult End()
  {
    ProcessResult result;
    child_.WaitForEnd(result);
    result.err = Errors();
    return result;
  }

private:
  ChildProcess child_;
  int err_; // the test's end of its standard error
};

// carfleet given `count` vehicles: its listing is some hundred kilobytes.
std::string FleetInput(int count)
{
  std::string input;
  for (int i = 0; i < count; ++i) {
    input += i % 2 == 0 ? "o\n0\nAlpha\n10\n7\n" : "o\n1\nBeta\n4\n9\n2000\n";
  }
  return input + "STOP\n\n";
}

enum class Output {
  Terminal,
  Socket,
  Pipe,
};

struct SlowReaderCase {
  const char* name;
  Output output;
  const char* locale;
  bool nonBlocking; // whether the program's standard output is non-blocking
};

class SlowReader : public ::testing::TestWithParam<SlowReaderCase> {};

// The reader lets the program fill its output and block, then stops and
// continues it there, reads a little, and again; at last it reads the rest.
TEST_P(SlowReader, StopAndContinueInTheMiddleOfAWriteLosesNothing)
{
  const SlowReaderCase& tested = GetParam();
  const std::string input = FleetInput(1500);
  const ProcessResult plain = PlainRun("carfleet", input, tested.locale);
  ASSERT_EQ(plain.status, 0);

  StreamEnds in = OpenPipe(Direction::ToProgram);
  WriteAll(in.test.Get(), input); // it fits in the pipe
  in.test.Close();
  StreamEnds out = tested.output == Output::Terminal ? OutputTerminal()
                   : tested.output == Output::Socket ? OutputSocket()
                                                     : OutputPipe();
  if (tested.nonBlocking) {
    SetNonBlocking(out.program.Get());
  }
  StreamEnds err = OpenPipe(Direction::FromProgram);
  CarfleetRun run{in, out, err, tested.locale};

  // Its input is all there: what the program blocks in is the write, or,
  // where its output is non-blocking, the wait for the reader.
  std::string shown;
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(WaitUntilBlocked(run.Pid()))
        << "round " << round << ": the program ended before its output was read; it wrote:\n"
        << run.Errors();
    ASSERT_TRUE(StopAndContinue(run.Pid()));
    ReadOnce(out.test.Get(), shown, 700, 10s);
  }
  shown += ReadToEnd(out.test.Get());
  const ProcessResult result = run.End();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(shown.size(), plain.out.size());
  EXPECT_TRUE(shown == plain.out) << "the output differs from the plain run's";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, SlowReader,
    ::testing::Values(SlowReaderCase{"terminal_c_locale", Output::Terminal, "C", false},
                      SlowReaderCase{"terminal_utf8_locale", Output::Terminal, "C.UTF-8", false},
                      SlowReaderCase{"socket_small_send_buffer", Output::Socket, "C", false},
                      SlowReaderCase{"non_blocking_pipe", Output::Pipe, "C", true},
                      SlowReaderCase{"non_blocking_terminal", Output::Terminal, "C.UTF-8", true}),
    CaseName{});

// Standard input on a pipe that the parent left non-blocking, fed one line
// at a time, each once the program has asked for it (its question is out)
// and waits: every read first finds the pipe empty (EAGAIN). A launcher
// that starts slowly (node) sleeps before the first question, which is why
// the question is waited for too.
TEST(NonBlockingInput, PipeFedLineByLine)
{
  const std::string question = "Saisie nouvelle voiture (STOP ou autre) ? ";
  const std::string kind = "Type du vehicule (1 : utilitaire, autre : normal) ? ";
  const std::vector<std::pair<std::string, std::string>> dialogue = {
      {question, "oui\n"},
      {kind, "1\n"},
      {"Marque = ", "Beta\n"},
      {"Age = ", "4\n"},
      {"Puissance fiscale = ", "9\n"},
      {"Cubage : ", "2000\n"},
      {question, "oui\n"},
      {kind, "0\n"},
      {"Marque = ", "Alpha\n"},
      {"Age = ", "10\n"},
      {"Puissance fiscale = ", "7\n"},
      {question, "STOP\n"},
      {"Somme des taxes =  5.7000000000000000E+002\r\n", "\n"}};
  std::string input;
  for (const auto& [asked, line] : dialogue) {
    input += line;
  }
  const ProcessResult plain = PlainRun("carfleet", input, "C");
  ASSERT_EQ(plain.status, 0);

  StreamEnds in = OpenPipe(Direction::ToProgram);
  SetNonBlocking(in.program.Get());
  StreamEnds out = OpenPipe(Direction::FromProgram);
  StreamEnds err = OpenPipe(Direction::FromProgram);
  CarfleetRun run{in, out, err, "C"};
  std::string shown;
  for (const auto& [asked, line] : dialogue) {
    while (!shown.ends_with(asked) && ReadOnce(out.test.Get(), shown, 65536, 20s)) {
    }
    ASSERT_TRUE(shown.ends_with(asked)) << "the program did not ask for " << line << "; it wrote:\n"
                                        << shown << run.Errors();
    ASSERT_TRUE(WaitUntilBlocked(run.Pid())) << "the program ended while waiting for input; it wrote:\n"
                                             << run.Errors();
    WriteAll(in.test.Get(), line);
  }
  in.test.Close();
  shown += ReadToEnd(out.test.Get());
  const ProcessResult result = run.End();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(shown, plain.out);
}

} // namespace
