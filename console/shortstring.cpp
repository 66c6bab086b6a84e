// ShortString's held texts; see shortstring.h.
#include "console/shortstring.h"

void ShortString::AssignHeld(std::string_view text)
{
  char* const held = Held() ? HeldBytes() : nullptr;
  if (text.size() <= InPlaceCapacity) {
    // Back in place; the text may lie in the block, freed after the copy.
    bytecopy::CopyText(bytes_.data(), text);
    bytes_[Tag] = static_cast<char>(text.size());
    delete[] held;
    return;
  }
  if (held != nullptr && text.size() <= static_cast<unsigned char>(bytes_[HeldRoom])) {
    std::memmove(held, text.data(), text.size());
    bytes_[HeldSize] = static_cast<char>(text.size());
    return;
  }
  char* const block = new char[text.size()];
  std::memcpy(block, text.data(), text.size());
  delete[] held;
  std::memcpy(bytes_.data(), &block, sizeof block);
  bytes_[HeldSize] = static_cast<char>(text.size());
  bytes_[HeldRoom] = static_cast<char>(text.size());
  bytes_[Tag] = HeldMark;
}

void ShortString::ReleaseHeld()
{
  delete[] HeldBytes();
  bytes_[Tag] = 0;
}
