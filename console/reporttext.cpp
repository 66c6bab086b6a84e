// The report's fixed-capacity text.
#include "console/reporttext.h"

#include <algorithm>

// Collects text in a fixed buffer: Append copies only what still fits and drops the rest, and both
// number writers go through it.
void ReportText::Append(std::string_view text)
{
  const std::size_t room = std::min(text.size(), Capacity - length_);
  std::copy_n(text.data(), room, chars_.data() + length_);
  length_ += room;
}

void ReportText::AppendAddress(std::uintptr_t address)
{
  std::array<char, 17> digits;
  digits[0] = '$';
  // Filled from the right with leading zeros kept: 0x401000 becomes $0000000000401000.
  for (std::size_t i = 16; i >= 1; --i) {
    digits[i] = "0123456789ABCDEF"[address & 0xF];
    address >>= 4;
  }
  Append({digits.data(), digits.size()});
}

void ReportText::AppendDecimal(unsigned value)
{
  std::array<char, 10> digits;
  std::size_t start = digits.size();
  // The body runs once even for 0, which gives "0".
  do {
    digits[--start] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Append({digits.data() + start, digits.size() - start});
}
