// The standard output's writes on Linux, made in place: inline, in the
// statement's own routine, through the system-call table's direct road
// (io/systemcalls_linux.h). Included by io/platform.h alone.
#pragma once

#include "io/systemcalls_linux.h"

namespace console {

// write(2) counts bytes on every descriptor, a terminal's included: the rest
// of a short count is handed over again.
[[gnu::always_inline]] inline bool StandardOutputSink::Put(std::span<const char> bytes) const
{
  return platform::WriteAllNow(platform::StandardOutput, bytes);
}

[[gnu::always_inline]] inline bool StandardOutputSink::PutAtOnce(std::span<const char> bytes, long& answer) const
{
  return platform::WroteAllAtOnce(platform::StandardOutput, bytes, answer);
}

inline bool StandardOutputSink::PutRest(std::span<const char> bytes, long answer) const
{
  return platform::WriteRest(platform::StandardOutput, bytes, answer);
}

} // namespace console
