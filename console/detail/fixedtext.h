// FixedText: up to Capacity bytes gathered in place, without allocating: a
// token or a short line that runs past a refill.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace console::detail {

template <std::size_t Capacity>
class FixedText {
public:
  std::size_t size() const { return length_; }
  bool full() const { return length_ == Capacity; }
  // The caller keeps within Capacity.
  void append(std::string_view bytes)
  {
    assert(bytes.size() <= Capacity - length_);
    std::copy(bytes.begin(), bytes.end(), chars_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += bytes.size();
  }
  void push_back(char byte)
  {
    assert(!full());
    chars_[length_++] = byte;
  }
  std::string_view View() const { return {chars_.data(), length_}; }

private:
  std::array<char, Capacity> chars_;
  std::size_t length_ = 0;
};

} // namespace console::detail
