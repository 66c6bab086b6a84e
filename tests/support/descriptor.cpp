// The test's descriptors; see descriptor.h.
#include "support/descriptor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

// Sets the field back to -1 after closing, so that the destructor's later call does nothing and
// cannot close a number the system has since given to another descriptor.
void Descriptor::Close()
{
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

StreamEnds OpenPipe(Direction direction)
{
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error{"pipe failed"};
  }
  Descriptor read{fds[0]};
  Descriptor write{fds[1]};
  // pipe2 puts the reading end first: a program that is fed reads, so it gets that end, and
  // otherwise the writing end.
  if (direction == Direction::ToProgram) {
    return {std::move(read), std::move(write)};
  }
  return {std::move(write), std::move(read)};
}

StreamEnds OpenTerminal()
{
  int master = -1;
  int terminal = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // openpty takes no close-on-exec flag, so both ends are marked after it.
  if (::openpty(&master, &terminal, nullptr, nullptr, &size) != 0) {
    return {};
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
  termios mode;
  ::tcgetattr(terminal, &mode);
  // With OPOST on, the terminal could turn the LF of a CR LF into another CR LF.
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(terminal, TCSANOW, &mode);
  return {Descriptor{terminal}, Descriptor{master}};
}

StreamEnds OpenLoopbackStream(bool smallBuffers)
{
  const int smallest = 1; // raised by the system to its own least
  const Descriptor listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  // Set before listen, because the accepted socket takes its receive buffer size from the
  // listener.
  if (smallBuffers) {
    ::setsockopt(listener.Get(), SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  }
  // The port stays 0, so bind picks a free one; getsockname then writes it into the address that
  // connect uses.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* const named = reinterpret_cast<sockaddr*>(&address);
  if (::bind(listener.Get(), named, length) != 0 || ::listen(listener.Get(), 1) != 0 ||
      ::getsockname(listener.Get(), named, &length) != 0) {
    return {};
  }
  Descriptor program{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (smallBuffers) {
    ::setsockopt(program.Get(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
  }
  // The listen queue completes the connection before accept is called, so one thread can do both
  // in turn.
  if (::connect(program.Get(), named, length) != 0) {
    return {};
  }
  Descriptor test{::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC)};
  if (!test.IsOpen()) {
    return {};
  }
  return {std::move(program), std::move(test)};
}

bool ReadOnce(int fd, std::string& into, std::size_t most, std::chrono::milliseconds limit)
{
  pollfd watched{fd, POLLIN, 0};
  if (::poll(&watched, 1, static_cast<int>(limit.count())) <= 0) {
    return false;
  }
  const std::size_t had = into.size();
  // Reads in place: with 3 bytes held, room for 100 and 5 read, the size goes 3, 103, 8.
  into.resize(had + most);
  const ssize_t got = ::read(fd, into.data() + had, most);
  // A terminal whose program has gone reports EIO: that is its end.
  into.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
  return got > 0;
}
