// CopyText: a short text copied with moves of a fixed size, no library call,
// as the output channel copies a statement's item and ShortString a brand.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace console::bytecopy {

// The first and the last `Width` bytes of `size` (Width <= size <= 2 Width).
template <std::size_t Width>
void CopyEnds(char* to, const char* from, std::size_t size)
{
  assert(size >= Width && size <= 2 * Width);
  char head[Width];
  char tail[Width];
  std::memcpy(head, from, Width);
  std::memcpy(tail, from + size - Width, Width);
  std::memcpy(to, head, Width);
  std::memcpy(to + size - Width, tail, Width);
}

// Copies a text with moves of a fixed size, two overlapping ones up to 64
// bytes, and never a call: a routine whose common road copies a text needs
// no frame for it. For the short texts of a line or a statement (at most a
// buffer of 256 bytes), not for bulk copies.
inline void CopyText(char* to, std::string_view bytes)
{
  const char* from = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 4) {
    if (size > 0) { // the first, middle and last byte cover 1 to 3 bytes
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  } else if (size < 8) {
    CopyEnds<4>(to, from, size);
  } else if (size <= 16) {
    CopyEnds<8>(to, from, size);
  } else if (size <= 32) {
    CopyEnds<16>(to, from, size);
  } else if (size <= 64) {
    CopyEnds<16>(to, from, 32);
    CopyEnds<16>(to + size - 32, from + size - 32, 32);
  } else {
    std::size_t at = 0;
    for (; size - at > 32; at += 32) {
      CopyEnds<16>(to + at, from + at, 32);
    }
    CopyEnds<16>(to + size - 32, from + size - 32, 32);
  }
}

} // namespace console::bytecopy
