// The system calls of the Linux platform layer, made through one table so
// that a test can stand in for them (io/platform_linux.cpp makes every call
// through it; the programs' table holds the C library's own functions).
//
// A test replaces an entry with a scripted twin and puts the entry back when
// it is done: then the retry rules of the standard streams (an interrupted
// call, a descriptor that is not ready, a short or zero count) can be tried
// one by one, without a process or a device.
#pragma once

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <cstddef>
#include <poll.h>
#include <sys/types.h>

namespace platform {

struct SystemCalls {
  ssize_t (*read)(int fd, void* into, std::size_t size);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*poll)(pollfd* watched, nfds_t count, int timeout);
};

extern SystemCalls systemCalls;

} // namespace platform

#endif
