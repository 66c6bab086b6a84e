// The standard output's writes on Windows and in WebAssembly: every write is
// Put, made by the platform's file (io/platform_windows.cpp,
// io/platform_wasm.cpp). Included by io/platform.h alone.
#pragma once

namespace console {

// Nothing is written in place: PutRest makes the whole write.
inline bool StandardOutputSink::PutAtOnce(std::span<const char> /*bytes*/, long& /*answer*/) const
{
  return false;
}

inline bool StandardOutputSink::PutRest(std::span<const char> bytes, long /*answer*/) const
{
  return Put(bytes);
}

} // namespace console
