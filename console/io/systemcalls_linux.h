// The system calls of the Linux platform layer, made through one table so
// that a test can stand in for them (io/platform_linux.cpp makes every call
// of the system through it; the programs' table holds the C library's own
// functions).
//
// A test replaces an entry with a scripted twin and puts the entry back when
// it is done: then the retry rules of the standard streams (an interrupted
// call, a descriptor that is not ready, a short or zero count) can be tried
// one by one, without a process or a device.
#pragma once

#include <csignal>
#include <cstddef>
#include <poll.h>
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

} // namespace console::platform
