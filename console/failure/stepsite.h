// Where a console step stands in the program: the code address a failure is
// raised at and reported by.
#pragma once

#include <cstdint>

namespace console {

using CodeAddress = std::uintptr_t;

// The place in the program of a console step: the return address of the
// console operation into the routine that called it.
struct StepSite {
  CodeAddress address;
};

// The return address of the function this is expanded in. That function must
// never be inlined, so that the address lies in its caller; a helper always
// inlined into it reads that function's own return address.
#if defined(__EMSCRIPTEN__)
// WebAssembly code can read a return address only by asking the engine for
// the whole stack, far too slow at every console step: there the raise finds
// the site itself in its one stack walk (raise_wasm.cpp).
#define CALLER_SITE() (StepSite{0})
#else
#define CALLER_SITE() \
  (StepSite{reinterpret_cast<CodeAddress>(__builtin_extract_return_addr(__builtin_return_address(0)))})
#endif

} // namespace console
