// CopyText: a short text copied with moves of a fixed size, no library call,
// as the output channel copies a statement's item and ShortString a brand.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace bytecopy {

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

// Copies a text of up to 64 bytes with two overlapping moves of a fixed size
// (no call); a longer one with memcpy.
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
    std::memcpy(to, from, size);
  }
}

} // namespace bytecopy
