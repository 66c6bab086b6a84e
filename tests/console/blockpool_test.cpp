// BlockPool over a C heap that counts what it gives and takes back, and can
// be made to refuse: every size of request is aligned, writable and its own;
// a released block serves the next request of its class and of no other; a
// large block is the heap's own; a refused slab or large block is null, and
// the next request after it succeeds; every slab and large block goes back.
#include "memory/blockpool.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

using console::BlockPool;

// The heap under the pool: what it holds, and whether it refuses.
struct CountingHeap {
  std::set<void*> held;
  std::vector<std::size_t> sizes; // of every request, in order
  bool refuses = false;
};

CountingHeap* heap = nullptr;

void* Obtain(std::size_t size)
{
  heap->sizes.push_back(size);
  if (heap->refuses) {
    return nullptr;
  }
  void* memory = std::malloc(size);
  heap->held.insert(memory);
  return memory;
}

void Release(void* memory)
{
  EXPECT_EQ(heap->held.erase(memory), 1U) << "released memory the heap did not give";
  std::free(memory);
}

class BlockPoolTest : public ::testing::Test {
protected:
  BlockPoolTest() { heap = &heap_; }
  ~BlockPoolTest() override
  {
    pool_.reset();
    EXPECT_TRUE(heap_.held.empty()) << heap_.held.size() << " slabs or large blocks never given back";
    heap = nullptr;
  }
  BlockPool& Pool() { return *pool_; }
  CountingHeap& Heap() { return heap_; }

private:
  CountingHeap heap_;
  std::unique_ptr<BlockPool> pool_ = std::make_unique<BlockPool>(Obtain, Release);
};

struct SizeCase {
  const char* name;
  std::size_t size;
};

class BlockPoolSizes : public BlockPoolTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BlockPoolSizes, BlocksAreAlignedWritableAndDistinct)
{
  const std::size_t size = GetParam().size;
  // More than a slab holds of the smallest class.
  constexpr int Count = 600;
  std::vector<unsigned char*> blocks;
  blocks.reserve(Count);
  for (int i = 0; i < Count; ++i) {
    auto* block = static_cast<unsigned char*>(Pool().Take(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockPool::Alignment, 0U);
    std::memset(block, i & 0xFF, size);
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t at = 0; at < size; ++at) {
      ASSERT_EQ(blocks[i][at], i & 0xFF) << "block " << i << " overwritten at " << at;
    }
  }
  for (unsigned char* block : blocks) {
    Pool().Give(block);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolSizes,
                         ::testing::Values(SizeCase{"Zero", 0}, SizeCase{"One", 1}, SizeCase{"Eight", 8},
                                           SizeCase{"Nine", 9}, SizeCase{"Car", 48}, SizeCase{"UtilityVehicle", 56},
                                           SizeCase{"LongBrand", 256}, SizeCase{"LargestSmall", BlockPool::LargestSmall},
                                           SizeCase{"SmallestLarge", BlockPool::LargestSmall + 1},
                                           SizeCase{"Large", 100000}),
                         CaseName{});

// A large block goes back to the heap (ALargeBlockIsTheHeapsOwnAndGoesBack).
class BlockPoolSmallSizes : public BlockPoolTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BlockPoolSmallSizes, AReleasedBlockServesTheNextRequestOfItsClass)
{
  const std::size_t size = GetParam().size;
  void* first = Pool().Take(size);
  void* second = Pool().Take(size);
  Pool().Give(first);
  EXPECT_EQ(Pool().Take(size), first);
  Pool().Give(second);
  Pool().Give(first);
}

INSTANTIATE_TEST_SUITE_P(SmallSizes, BlockPoolSmallSizes,
                         ::testing::Values(SizeCase{"Zero", 0}, SizeCase{"One", 1}, SizeCase{"Car", 48},
                                           SizeCase{"UtilityVehicle", 56}, SizeCase{"LongBrand", 256},
                                           SizeCase{"LargestSmall", BlockPool::LargestSmall}),
                         CaseName{});

TEST_F(BlockPoolTest, AReleasedBlockServesNoOtherClass)
{
  void* car = Pool().Take(48);
  Pool().Give(car);
  void* larger = Pool().Take(64);
  EXPECT_NE(larger, car);
  Pool().Give(larger);
}

TEST_F(BlockPoolTest, SmallRequestsShareSlabs)
{
  std::vector<void*> blocks;
  blocks.reserve(64);
  for (int i = 0; i < 63; ++i) {
    blocks.push_back(Pool().Take(56));
  }
  EXPECT_EQ(Heap().sizes, std::vector<std::size_t>{BlockPool::SlabSize}) << "63 blocks of 64 bytes fill one slab";
  blocks.push_back(Pool().Take(56));
  EXPECT_EQ(Heap().sizes.size(), 2U);
  for (void* block : blocks) {
    Pool().Give(block);
  }
}

TEST_F(BlockPoolTest, ALargeBlockIsTheHeapsOwnAndGoesBack)
{
  void* block = Pool().Take(100000);
  EXPECT_EQ(Heap().sizes, std::vector<std::size_t>{100000 + BlockPool::Alignment});
  EXPECT_EQ(Heap().held.size(), 1U);
  Pool().Give(block);
  EXPECT_TRUE(Heap().held.empty());
}

TEST_F(BlockPoolTest, ARefusedSlabIsNullAndTheNextRequestSucceeds)
{
  Heap().refuses = true;
  EXPECT_EQ(Pool().Take(48), nullptr);
  Heap().refuses = false;
  void* block = Pool().Take(48);
  EXPECT_NE(block, nullptr);
  Pool().Give(block);
}

TEST_F(BlockPoolTest, ARefusedLargeBlockIsNull)
{
  Heap().refuses = true;
  EXPECT_EQ(Pool().Take(100000), nullptr);
  EXPECT_EQ(Pool().Take(SIZE_MAX), nullptr);
  EXPECT_EQ(Heap().sizes, std::vector<std::size_t>{100000 + BlockPool::Alignment}) << "SIZE_MAX asks for nothing";
}

TEST_F(BlockPoolTest, ReleasingNullDoesNothing)
{
  Pool().Give(nullptr);
  EXPECT_TRUE(Heap().sizes.empty());
}

} // namespace
