// The programs' operator new and delete, over one BlockPool on the C heap.
//
// Linked into the Linux programs alone (program_linkage): the builds that
// the allocation-failure sweep and memcheck run keep the C library's
// allocator, so that they still see, fail and count every allocation; the
// sanitizers keep theirs.
//
// The other forms (arrays, nothrow) are the C++ library's, which call these.
#include "memory/blockpool.h"

#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, and never destroyed: a static object released in the
// last destructors of the run still gives its block back here.
constinit union Pool {
  constexpr Pool() : pool(std::malloc, std::free) {}
  ~Pool() {}
  console::BlockPool pool;
} programs;
} // namespace

namespace {

// What the pool cannot give at once: a new slab, a large block, or, when
// memory has run out, what the C++ library's own operator new does: the
// handler (the programs' reports the exhaustion, and does not return), else
// bad_alloc.
[[gnu::noinline]] void* NewElsewhere(std::size_t size)
{
  for (;;) {
    if (void* block = programs.pool.Take(size)) {
      return block;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

} // namespace

// Its common road makes no call, and needs no frame.
void* operator new(std::size_t size)
{
  if (void* block = programs.pool.TakeAtOnce(size)) [[likely]] {
    return block;
  }
  return NewElsewhere(size);
}

void operator delete(void* block) noexcept
{
  programs.pool.Give(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
  programs.pool.Give(block);
}
