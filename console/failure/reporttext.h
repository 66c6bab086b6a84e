// A fixed-capacity text for the failure report: building it never allocates,
// and what does not fit is cut off.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

class ReportText {
public:
  static constexpr std::size_t Capacity = 8192;

  void Append(std::string_view text);
  // The address as "$" and 16 upper-case hexadecimal digits.
  void AppendAddress(std::uintptr_t address);
  void AppendDecimal(unsigned value);
  std::string_view View() const { return {chars_.data(), length_}; }

private:
  std::array<char, Capacity> chars_;
  std::size_t length_ = 0;
};

} // namespace console
