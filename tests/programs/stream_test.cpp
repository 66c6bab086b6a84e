// The standard streams in a hostile setting: a reader that takes its time
// while the program is stopped and continued in the middle of a write, a
// socket with a small send buffer, descriptors that the parent left
// non-blocking. Every run must give the bytes and the status of a plain run
// on pipes: no byte lost, no failure reported that did not happen.
//
// Nothing here waits a guessed time: the test signals the program, or feeds
// it, once /proc shows it blocked.
#include "support/casename.h"
#include "support/processrun.h"
#include "support/processwatch.h"
#include "support/programcommand.h"
#include "support/ptysession.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A descriptor closed when dropped.
class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept
  {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int Get() const { return fd_; }
  void Close()
  {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_;
};

struct Ends {
  Descriptor program; // the program's end, handed to it
  Descriptor test;    // the test's end
};

enum class Direction {
  ToProgram,
  FromProgram,
};

Ends OpenPipe(Direction direction)
{
  int fds[2] = {-1, -1};
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  Descriptor read{fds[0]};
  Descriptor write{fds[1]};
  if (direction == Direction::ToProgram) {
    return {std::move(read), std::move(write)};
  }
  return {std::move(write), std::move(read)};
}

// A pipe from the program of the smallest capacity, so that a slow reader
// holds the program up soon.
Ends OutputPipe()
{
  Ends pipe = OpenPipe(Direction::FromProgram);
  ::fcntl(pipe.test.Get(), F_SETPIPE_SZ, 4096);
  return pipe;
}

Ends OutputTerminal()
{
  int master = -1;
  int slave = -1;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  PassOutputUnchanged(slave);
  return {Descriptor{slave}, Descriptor{master}};
}

// A loopback TCP stream with the smallest buffers, so that the program's
// writes are taken a part at a time.
Ends OutputSocket()
{
  const int smallest = 1;
  Descriptor listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  ::setsockopt(listener.Get(), SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(::listen(listener.Get(), 1), 0);
  ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
  Descriptor program{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  ::setsockopt(program.Get(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
  EXPECT_EQ(::connect(program.Get(), reinterpret_cast<sockaddr*>(&address), length), 0);
  Descriptor test{::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC)};
  return {std::move(program), std::move(test)};
}

// Writes all of `bytes`, waiting when the descriptor is non-blocking and full.
void WriteAll(int fd, std::string_view bytes)
{
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno == EAGAIN) {
      pollfd watched{fd, POLLOUT, 0};
      ::poll(&watched, 1, 100);
    } else if (put < 0 && errno != EINTR) {
      ADD_FAILURE() << "the test could not write its input";
      return;
    }
  }
}

// Reads once, up to `most` bytes, into `into`; false at the end.
bool ReadOnce(int fd, std::string& into, std::size_t most, std::chrono::milliseconds limit)
{
  pollfd watched{fd, POLLIN, 0};
  if (::poll(&watched, 1, static_cast<int>(limit.count())) <= 0) {
    return false;
  }
  std::string buffer(most, '\0');
  const ssize_t got = ::read(fd, buffer.data(), most);
  if (got <= 0) {
    return false; // the end (a terminal whose program has gone reports EIO)
  }
  into.append(buffer.data(), static_cast<std::size_t>(got));
  return true;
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
  if (ProgramsPlatform() != Platform::Linux) {
    GTEST_SKIP() << "a Linux descriptor's behaviour";
  }
  const SlowReaderCase& tested = GetParam();
  const std::string input = FleetInput(1500);
  const ProcessResult plain = PlainRun("carfleet", input, tested.locale);
  ASSERT_EQ(plain.status, 0);

  Ends in = OpenPipe(Direction::ToProgram);
  WriteAll(in.test.Get(), input); // it fits in the pipe
  in.test.Close();
  Ends out = tested.output == Output::Terminal ? OutputTerminal()
             : tested.output == Output::Socket ? OutputSocket()
                                               : OutputPipe();
  if (tested.nonBlocking) {
    SetNonBlocking(out.program.Get());
  }
  Ends err = OpenPipe(Direction::FromProgram);
  ChildProcess child{ProgramCommand("carfleet"), {in.program.Get(), out.program.Get(), err.program.Get()}, InLocale(tested.locale)};
  in.program.Close();
  out.program.Close();
  err.program.Close();

  // Its input is all there: what the program blocks in is the write, or,
  // where its output is non-blocking, the wait for the reader.
  std::string shown;
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(WaitUntilBlocked(child.Pid()))
        << "round " << round << ": the program ended before its output was read; it wrote:\n"
        << ReadToEnd(err.test.Get(), 1s);
    ASSERT_TRUE(StopAndContinue(child.Pid()));
    ReadOnce(out.test.Get(), shown, 700, 10s);
  }
  shown += ReadToEnd(out.test.Get());
  ProcessResult result;
  child.WaitForEnd(result);
  result.err = ReadToEnd(err.test.Get(), 1s);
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
// at a time, each once the program waits for it.
TEST(NonBlockingInput, PipeFedLineByLine)
{
  if (ProgramsPlatform() != Platform::Linux) {
    GTEST_SKIP() << "a Linux descriptor's behaviour";
  }
  const std::vector<std::string> lines = {"oui\n", "1\n", "Beta\n", "4\n", "9\n", "2000\n",
                                          "oui\n", "0\n", "Alpha\n", "10\n", "7\n", "STOP\n", "\n"};
  std::string input;
  for (const std::string& line : lines) {
    input += line;
  }
  const ProcessResult plain = PlainRun("carfleet", input, "C");
  ASSERT_EQ(plain.status, 0);

  Ends in = OpenPipe(Direction::ToProgram);
  SetNonBlocking(in.program.Get());
  Ends out = OpenPipe(Direction::FromProgram); // the whole dialogue fits in it
  Ends err = OpenPipe(Direction::FromProgram);
  ChildProcess child{ProgramCommand("carfleet"), {in.program.Get(), out.program.Get(), err.program.Get()}, InLocale("C")};
  in.program.Close();
  out.program.Close();
  err.program.Close();
  for (const std::string& line : lines) {
    ASSERT_TRUE(WaitUntilBlocked(child.Pid()))
        << "the program ended while waiting for input; it wrote:\n"
        << ReadToEnd(err.test.Get(), 1s);
    WriteAll(in.test.Get(), line);
  }
  in.test.Close();
  ProcessResult result;
  result.out = ReadToEnd(out.test.Get());
  child.WaitForEnd(result);
  result.err = ReadToEnd(err.test.Get(), 1s);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, plain.out);
}

} // namespace
