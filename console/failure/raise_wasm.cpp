// Raising a failure in WebAssembly: the stack is taken once, at the raise,
// from the engine (the toolchain's stack snapshot), which costs nothing
// before a failure and allocates nothing of the program's memory.
//
// A console step there records no address of its own (failure/stepsite.h):
// the failure address is the first frame out from the raise that
// belongs to one of the system's own routines, which is the routine that
// performed the failed step or the allocation; the frames after it are the
// callers. Where the module cannot tell the system's own code (no line table
// of its code, no names), the whole stack is given, from the raise.
#include "failure/raise.h"

#include "failure/failurehandler.h"

#include "symbols_wasm.h"

#include <array>

namespace console {

extern "C" {
CodeAddress emscripten_stack_snapshot();
std::uint32_t emscripten_stack_unwind_buffer(CodeAddress pc, CodeAddress* buffer, std::uint32_t depth);
}

namespace {

// Frames of the engine's own JavaScript carry this bit: they are no code
// address of the module.
constexpr CodeAddress HostFrame = 0x80000000U;

// Room for the frames between the raise and the site: the console's own, and
// on memory exhaustion the standard library's.
constexpr std::size_t InnerFrames = 16;

} // namespace

void Raise(const Exception& error, StepSite /*site*/)
{
  std::array<CodeAddress, RaisedFailure::MaxCallers + InnerFrames + 1> frames{};
  const std::uint32_t count =
      emscripten_stack_unwind_buffer(emscripten_stack_snapshot(), frames.data(), frames.size());
  RaisedFailure failure;
  failure.error = &error;
  std::size_t frame = 0;
  while (frame < count && frame < InnerFrames && !IsOwnCode(frames[frame])) {
    ++frame;
  }
  if (frame == count || frame == InnerFrames) {
    frame = 0; // no routine of the system's own: the whole stack, bare
  }
  if (frame < count) {
    failure.failureAddress = frames[frame++];
  }
  while (frame < count && (frames[frame] & HostFrame) == 0 && failure.callerCount < RaisedFailure::MaxCallers) {
    failure.callers[failure.callerCount++] = frames[frame++];
  }
  HandOver(failure);
}

} // namespace console
