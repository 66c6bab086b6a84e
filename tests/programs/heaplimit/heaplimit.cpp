// A bounded heap in front of the C library's allocator (linked in with
// --wrap): each block carries its size in a header, the bytes in use are
// counted, and a request that would pass the limit fails. After the first
// failure the limit drops to what is in use then: the heap is full, and only
// what is freed later can be handed out again. The limit is the variable
// VEHICULES_HEAP_LIMIT, in bytes; unset or 0, nothing is refused.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
}

namespace {

// Keeps the blocks handed out aligned as malloc's are.
constexpr std::size_t Header = 16;

std::size_t inUse = 0;
std::size_t limit = 0;
bool configured = false;

std::size_t Limit()
{
  if (!configured) {
    configured = true;
    char text[32];
    const DWORD length = ::GetEnvironmentVariableA("VEHICULES_HEAP_LIMIT", text, sizeof text);
    if (length > 0 && length < sizeof text) {
      limit = std::strtoull(text, nullptr, 10);
    }
  }
  return limit;
}

bool Fits(std::size_t more)
{
  if (Limit() == 0 || (more <= limit && inUse <= limit - more)) {
    return true;
  }
  limit = inUse;
  return false;
}

std::size_t& SizeOf(void* block)
{
  return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - Header);
}

void* Handed(void* raw, std::size_t size)
{
  if (raw == nullptr) {
    return nullptr;
  }
  *static_cast<std::size_t*>(raw) = size;
  inUse += size;
  return static_cast<char*>(raw) + Header;
}

} // namespace

extern "C" {

void* __wrap_malloc(std::size_t size)
{
  if (size > SIZE_MAX - Header || !Fits(size)) {
    return nullptr;
  }
  return Handed(__real_malloc(size + Header), size);
}

void* __wrap_calloc(std::size_t count, std::size_t size)
{
  if (size != 0 && count > SIZE_MAX / size) {
    return nullptr;
  }
  void* const block = __wrap_malloc(count * size);
  if (block != nullptr) {
    std::memset(block, 0, count * size);
  }
  return block;
}

void __wrap_free(void* block)
{
  if (block != nullptr) {
    inUse -= SizeOf(block);
    __real_free(static_cast<char*>(block) - Header);
  }
}

void* __wrap_realloc(void* block, std::size_t size)
{
  if (block == nullptr) {
    return __wrap_malloc(size);
  }
  const std::size_t old = SizeOf(block);
  if (size > old && (size > SIZE_MAX - Header || !Fits(size - old))) {
    return nullptr;
  }
  void* const raw = __real_realloc(static_cast<char*>(block) - Header, size + Header);
  if (raw == nullptr) {
    return nullptr;
  }
  inUse -= old;
  return Handed(raw, size);
}

} // extern "C"
