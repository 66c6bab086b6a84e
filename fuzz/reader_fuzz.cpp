// The console's reads on arbitrary input delivered in refills of arbitrary
// size, in an order of reads the data chooses, against the plain reference
// of the test support (support/readagreement.h). Any disagreement aborts.
//
// Data: byte 0 gives the refill size (1 to 256), bytes 1 to 8 the reads (two
// bits each), the rest is standard input.
#include "support/readagreement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 9) {
    return 0;
  }
  const std::size_t refill = std::size_t{data[0]} + 1;
  std::uint64_t bits = 0;
  for (std::size_t i = 1; i <= 8; ++i) {
    bits = bits << 8 | data[i];
  }
  std::array<ReadKind, 32> reads{};
  for (ReadKind& read : reads) {
    read = static_cast<ReadKind>(bits & 3);
    bits >>= 2;
  }
  const std::string_view input{reinterpret_cast<const char*>(data) + 9, size - 9};
  if (!CompareReads(input, refill, reads).empty()) {
    std::abort();
  }
  return 0;
}
