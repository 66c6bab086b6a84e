// The pending input/output error code of the console.
//
// 0 means no error. The console operations set it when a step fails; only the
// check that follows every step (IOCheck) reads it and sets it back to 0.
#pragma once

#include <cstdint>

extern std::uint16_t InOutRes;

namespace inoutcode {
inline constexpr std::uint16_t DiskFull = 101;
inline constexpr std::uint16_t InvalidInput = 106;
inline constexpr std::uint16_t OutOfMemory = 203;
} // namespace inoutcode
