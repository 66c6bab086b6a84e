// BlockPool: the memory of the programs' small objects (a vehicle, a brand
// longer than a string holds in itself), carved from slabs of the C heap.
//
// A request of up to LargestSmall bytes takes a block of its size class
// (16-byte steps): the last block of that size released, else the next one
// of the class's slab, else one from a new slab. A block keeps its class in
// the 8 bytes before it, so a release needs no size; a larger request is a
// block of the C heap of its own, marked as such. Blocks are 16-byte
// aligned, as the C heap's are. Slabs are kept, linked, for the whole run:
// a released block waits for the next request of its class.
//
// Not for threads: the programs have one. Nothing here throws; a request
// that memory cannot meet is answered with null.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

class BlockPool {
public:
  static constexpr std::size_t Alignment = 16;
  static constexpr std::size_t HeaderSize = 8;
  static constexpr std::size_t ClassCount = 32;
  // A block of class k spans 16 k bytes, its header included.
  static constexpr std::size_t LargestSmall = ClassCount * Alignment - HeaderSize;
  // A slab and the C heap's own header fill 4 KiB.
  static constexpr std::size_t SlabSize = 4096 - 16;

  // Where slabs and large blocks come from, and go back to: the C heap's
  // malloc and free, or a test's.
  using Obtain = void* (*)(std::size_t size);
  using Release = void (*)(void* memory);

  constexpr BlockPool(Obtain obtain, Release release) : obtain_(obtain), release_(release) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  // Gives the slabs back. The programs' pool is never destroyed: objects
  // released in the last destructors of the run still reach it.
  ~BlockPool();

  // A block of at least `size` bytes, or null when memory has run out.
  void* Take(std::size_t size) noexcept
  {
    if (void* block = TakeAtOnce(size)) [[likely]] {
      return block;
    }
    return TakeElsewhere(size);
  }
  // Take's common road, with no call: a block of the size class, released
  // or next in its slab; null when it must come from a new slab or be a
  // block of the C heap of its own (then Take gets it).
  [[gnu::always_inline]] void* TakeAtOnce(std::size_t size) noexcept
  {
    if (size > LargestSmall) [[unlikely]] {
      return nullptr;
    }
    const std::size_t sizeClass = (size + HeaderSize + Alignment - 1) / Alignment;
    SizeClass& blocks = classes_[sizeClass];
    if (char* block = blocks.released) {
      blocks.released = NextReleased(block);
      return block;
    }
    if (blocks.next == blocks.end) [[unlikely]] {
      return nullptr;
    }
    char* block = blocks.next;
    blocks.next = block + sizeClass * Alignment;
    SetHeader(block, sizeClass);
    return block;
  }

  // Releases a block that Take gave (null: nothing).
  [[gnu::always_inline]] void Give(void* memory) noexcept
  {
    if (memory == nullptr) {
      return;
    }
    char* const block = static_cast<char*>(memory);
    const auto sizeClass = static_cast<std::size_t>(Header(block));
    if (sizeClass == LargeClass) [[unlikely]] {
      release_(block - Alignment);
      return;
    }
    SizeClass& blocks = classes_[sizeClass];
    std::memcpy(block, &blocks.released, sizeof(char*));
    blocks.released = block;
  }

private:
  // The header of a block of the C heap of its own.
  static constexpr std::uint64_t LargeClass = 0;

  struct SizeClass {
    char* released = nullptr; // the last block released, which links the one before
    char* next = nullptr;     // the next block never taken of the current slab
    char* end = nullptr;      // the end of the current slab's last block
  };

  static std::uint64_t Header(const char* block)
  {
    std::uint64_t header = 0;
    std::memcpy(&header, block - HeaderSize, sizeof header);
    return header;
  }
  static void SetHeader(char* block, std::uint64_t sizeClass)
  {
    std::memcpy(block - HeaderSize, &sizeClass, sizeof sizeClass);
  }
  static char* NextReleased(const char* block)
  {
    char* next = nullptr;
    std::memcpy(&next, block, sizeof next);
    return next;
  }

  // What TakeAtOnce cannot give.
  [[gnu::noinline]] void* TakeElsewhere(std::size_t size) noexcept;
  void* TakeFromNewSlab(std::size_t sizeClass) noexcept;
  void* TakeLarge(std::size_t size) noexcept;

  Obtain obtain_;
  Release release_;
  std::array<SizeClass, ClassCount + 1> classes_{}; // by class; 0 is no class
  char* slabs_ = nullptr;                           // the last slab, which links the one before
};

} // namespace console
