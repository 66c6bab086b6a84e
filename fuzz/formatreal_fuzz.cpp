// FormatReal on arbitrary 64-bit patterns must give exactly the text of the
// plain big-integer version of the same procedure.
#include "realform/formatreal.h"
#include "support/slowformatreal.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace console;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  const double value = std::bit_cast<double>(bits);
  if (FormatReal(value).View() != SlowFormatReal(value)) {
    std::abort();
  }
  return 0;
}
