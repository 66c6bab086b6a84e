// The system calls of the Linux platform layer, made through one table so
// that a test can stand in for them (io/platform_linux.cpp makes every call
// of the system through it; the programs' table holds the C library's own
// functions, and DirectWrite below for write).
//
// A test replaces an entry with a scripted twin and puts the entry back when
// it is done: then the retry rules of the standard streams (an interrupted
// call, a descriptor that is not ready, a short or zero count) can be tried
// one by one, without a process or a device.
//
// The write of every statement is the one call made on the common road: while
// the table holds its own DirectWrite, WriteAllNow makes the system call
// right where it stands, without the table's indirect call or the C
// library's wrapper; once a test has put its stand-in there, the call goes
// through the table.
#pragma once

#include "io/bytestream.h"

#include <csignal>
#include <cstddef>
#include <poll.h>
#include <span>
#include <sys/syscall.h>
#include <sys/types.h>

namespace console::platform {

struct SystemCalls {
  ssize_t (*read)(int fd, void* into, std::size_t size);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*poll)(pollfd* watched, nfds_t count, int timeout);
  // The process's set-up, the report's reserve and the process's end.
  sighandler_t (*signal)(int signal, sighandler_t handler);
  void* (*mmap)(void* address, std::size_t size, int protection, int flags, int fd, off_t offset);
  int (*munmap)(void* address, std::size_t size);
  void (*exit)(int status);
};

extern SystemCalls systemCalls;

inline constexpr int StandardOutput = 1;

// write(2) itself: the count taken, or the error negated (the kernel's own
// answer, which the C library's wrapper turns into -1 and errno).
[[gnu::always_inline]] inline long RawWrite(int fd, const void* bytes, std::size_t size) noexcept
{
#if defined(__x86_64__)
  long result = SYS_write;
  asm volatile("syscall"
               : "+a"(result)
               : "D"(fd), "S"(bytes), "d"(size)
               : "rcx", "r11", "memory");
  return result;
#elif defined(__aarch64__)
  register long x8 asm("x8") = SYS_write;
  register long x0 asm("x0") = fd;
  register const void* x1 asm("x1") = bytes;
  register std::size_t x2 asm("x2") = size;
  asm volatile("svc 0"
               : "+r"(x0)
               : "r"(x8), "r"(x1), "r"(x2)
               : "memory");
  return x0;
#else
#error "RawWrite: no system call sequence for this processor"
#endif
}

// The programs' write entry: RawWrite with the wrapper's answer, -1 and errno
// on failure.
ssize_t DirectWrite(int fd, const void* bytes, std::size_t size) noexcept;

// The common road of a write of `bytes` (not empty) to `fd`: true when the
// table holds DirectWrite and one system call, made right here, took every
// byte. Otherwise false, and `answer` is that call's (the count taken, or the
// error negated), or stays NoCallMade when the table holds a stand-in.
[[gnu::always_inline]] inline bool WroteAllAtOnce(int fd, std::span<const char> bytes, long& answer) noexcept
{
  if (systemCalls.write != &DirectWrite) [[unlikely]] {
    return false;
  }
  const long put = RawWrite(fd, bytes.data(), bytes.size());
  if (static_cast<std::size_t>(put) == bytes.size()) [[likely]] {
    return true;
  }
  answer = put;
  return false;
}

// Completes a write of `bytes` to `fd` that WroteAllAtOnce did not, after its
// `answer`: through the table when no call was made, then handing over the
// rest of a short count until every byte is taken or a call fails. True when
// every byte was taken.
[[gnu::noinline]] bool WriteRest(int fd, std::span<const char> bytes, long answer) noexcept;

// Writes `bytes` (not empty) to `fd` until all are taken or a call fails:
// one write(2) whenever it takes every byte, as it nearly always does.
[[gnu::always_inline]] inline bool WriteAllNow(int fd, std::span<const char> bytes) noexcept
{
  long answer = NoCallMade;
  return WroteAllAtOnce(fd, bytes, answer) || WriteRest(fd, bytes, answer);
}

} // namespace console::platform
