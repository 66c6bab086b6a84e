// BlockPool's slabs and large blocks; see blockpool.h.
#include "memory/blockpool.h"

#include <limits>

namespace console {

BlockPool::~BlockPool()
{
  while (slabs_ != nullptr) {
    char* const slab = slabs_;
    slabs_ = NextReleased(slab);
    release_(slab);
  }
}

void* BlockPool::TakeElsewhere(std::size_t size) noexcept
{
  if (size > LargestSmall) {
    return TakeLarge(size);
  }
  return TakeFromNewSlab((size + HeaderSize + Alignment - 1) / Alignment);
}

void* BlockPool::TakeFromNewSlab(std::size_t sizeClass) noexcept
{
  // The slab's first 8 bytes link the slabs; its blocks follow, each 16-byte
  // aligned after its header, as many as fill it.
  char* const slab = static_cast<char*>(obtain_(SlabSize));
  if (slab == nullptr) {
    return nullptr;
  }
  std::memcpy(slab, &slabs_, sizeof slabs_);
  slabs_ = slab;
  const std::size_t stride = sizeClass * Alignment;
  SizeClass& blocks = classes_[sizeClass];
  char* const first = slab + Alignment;
  blocks.next = first + stride;
  blocks.end = first + (SlabSize - HeaderSize) / stride * stride;
  SetHeader(first, sizeClass);
  return first;
}

void* BlockPool::TakeLarge(std::size_t size) noexcept
{
  if (size > std::numeric_limits<std::size_t>::max() - Alignment) {
    return nullptr;
  }
  char* const memory = static_cast<char*>(obtain_(size + Alignment));
  if (memory == nullptr) {
    return nullptr;
  }
  char* const block = memory + Alignment;
  SetHeader(block, LargeClass);
  return block;
}

} // namespace console
