// ShortString: a text of at most 255 bytes, and AnsiString: a text of any
// length. Both hold bytes as typed, in no particular encoding.
#pragma once

#include "bytes/copytext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace console {

using AnsiString = std::string;

// A text of up to 15 bytes (a brand, nearly always) lives inside the object
// itself, its length in the last byte; a longer one in a block of its own,
// which the object owns and keeps for the next text that fits it.
class ShortString {
public:
  static constexpr std::size_t Capacity = 255;

  ShortString() = default;
  // Keeps the first 255 bytes of `text`.
  explicit ShortString(std::string_view text) { Assign(text); }
  ShortString(const ShortString& other) { Assign(other.View()); }
  ShortString& operator=(const ShortString& other)
  {
    if (this != &other) {
      Assign(other.View());
    }
    return *this;
  }
  ~ShortString()
  {
    if (Held()) {
      ReleaseHeld();
    }
  }

  // Keeps the first 255 bytes of `text`, in the storage it already has.
  void Assign(std::string_view text)
  {
    text = text.substr(0, Capacity);
    if (text.size() <= InPlaceCapacity && !Held()) [[likely]] {
      bytecopy::CopyText(bytes_.data(), text);
      bytes_[Tag] = static_cast<char>(text.size());
      return;
    }
    AssignHeld(text);
  }

  std::string_view View() const
  {
    if (Held()) [[unlikely]] {
      return {HeldBytes(), static_cast<unsigned char>(bytes_[HeldSize])};
    }
    return {bytes_.data(), static_cast<unsigned char>(bytes_[Tag])};
  }

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }

private:
  static constexpr std::size_t InPlaceCapacity = 15;
  // The last byte: the length of a text in place, or HeldMark. A held text
  // has its block's address in the first 8 bytes, then its length and the
  // block's size, a byte each.
  static constexpr std::size_t Tag = 15;
  static constexpr std::size_t HeldSize = 8;
  static constexpr std::size_t HeldRoom = 9;
  static constexpr char HeldMark = '\xFF';

  bool Held() const { return bytes_[Tag] == HeldMark; }
  char* HeldBytes() const
  {
    char* block = nullptr;
    std::memcpy(&block, bytes_.data(), sizeof block);
    return block;
  }
  // A text that is or will be held: out of line (console/shortstring.cpp).
  void AssignHeld(std::string_view text);
  void ReleaseHeld();

  std::array<char, 16> bytes_{}; // an empty text in place
};

} // namespace console

// The lesson code (the vehicles, the collection, the programs) writes these
// names as they stand.
using console::AnsiString;
using console::ShortString;
