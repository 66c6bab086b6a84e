// A test-only allocator shim, preloaded into a program under test: the N-th
// call of malloc, calloc or realloc fails, N taken from FAILING_MALLOC_AT (0
// or unset: none fails). At exit it writes the number of calls it saw to the
// file named by FAILING_MALLOC_COUNT, if set. The programs themselves know
// nothing of it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// The C library's own allocator, under the names it exports for shims.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

unsigned long calls = 0;
unsigned long failAt = 0;
bool configured = false;

// Whether this call is the one that fails.
bool FailsNow()
{
  if (!configured) {
    configured = true;
    if (const char* at = std::getenv("FAILING_MALLOC_AT")) {
      failAt = std::strtoul(at, nullptr, 10);
    }
  }
  return ++calls == failAt;
}

struct CountAtExit {
  ~CountAtExit()
  {
    if (const char* path = std::getenv("FAILING_MALLOC_COUNT")) {
      if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%lu\n", calls);
        std::fclose(out);
      }
    }
  }
} countAtExit;

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
  return FailsNow() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
  return FailsNow() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
  return FailsNow() ? nullptr : __libc_realloc(block, size);
}

} // extern "C"
