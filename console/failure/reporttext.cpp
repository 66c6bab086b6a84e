// The report's fixed-capacity text.
#include "failure/reporttext.h"

#include "realform/decimaldigits.h"

#include <algorithm>

namespace console {

void ReportText::Append(std::string_view text)
{
  // `length_` never exceeds `Capacity`, so this cannot wrap: with 8190 characters held, a text of
  // 5 keeps its first 2.
  const std::size_t room = std::min(text.size(), Capacity - length_);
  std::copy_n(text.data(), room, chars_.data() + length_);
  length_ += room;
}

void ReportText::AppendAddress(std::uintptr_t address)
{
  std::array<char, 17> digits;
  digits[0] = '$';
  // Filled from the last digit back, lowest four bits first, so leading zeros stay: 0x1F ends in
  // "001F".
  for (std::size_t i = 16; i >= 1; --i) {
    digits[i] = "0123456789ABCDEF"[address & 0xF];
    address >>= 4;
  }
  Append({digits.data(), digits.size()});
}

void ReportText::AppendDecimal(unsigned value)
{
  std::array<char, MaxDecimalDigits> digits;
  char* const end = digits.data() + digits.size();
  const char* const start = WriteDecimalDigits(value, end);
  // The length comes from the returned start, as the number may not fill the array.
  Append({start, static_cast<std::size_t>(end - start)});
}

} // namespace console
