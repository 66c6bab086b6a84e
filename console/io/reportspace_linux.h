// The size of the report's reserve on Linux (io/platform.h). The report
// needs ReportSpaceNeed: the largest peak of the back-trace library's
// mappings over the reports of the four programs, 1.54 MiB, rounded up
// (bench/reportneed, docs/performance.md). The reserve is twice that where
// it can be had, else the need alone.
#pragma once

#include <algorithm>
#include <cstddef>

namespace console::platform {

inline constexpr std::size_t ReportSpaceNeed = std::size_t{2} << 20;
inline constexpr std::size_t ReportSpaceSize = 2 * ReportSpaceNeed;

// The size to try when `size` cannot be had: half of it, but never less
// than the need; none (0) once the need itself could not be.
constexpr std::size_t SmallerReportSpace(std::size_t size)
{
  return size > ReportSpaceNeed ? std::max(size / 2, ReportSpaceNeed) : 0;
}

} // namespace console::platform
