// ShortString: a text of at most 255 bytes, and AnsiString: a text of any
// length. Both hold bytes as typed, in no particular encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

using AnsiString = std::string;

class ShortString {
public:
  static constexpr std::size_t Capacity = 255;

  ShortString() = default;
  // Keeps the first 255 bytes of `text`.
  explicit ShortString(std::string_view text) : text_(text.substr(0, Capacity)) {}

  // Keeps the first 255 bytes of `text`, in the storage it already has.
  void Assign(std::string_view text)
  {
    text_.clear();
    text_.append(text.substr(0, Capacity));
  }

  std::string_view View() const { return text_; }

  friend bool operator==(const ShortString&, const ShortString&) = default;

private:
  // A short brand stays inside the string object itself, with no allocation.
  std::string text_;
};

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::AnsiString;
using console::ShortString;
