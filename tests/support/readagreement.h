// The console's reads held against the plain reference (plainreader.h): the
// same input, delivered to the console in refills of a chosen size and read
// by the reference from one string, must give the same values and leave the
// input at the same place; no read may pass a Ctrl-Z, and a short line keeps
// at most 255 bytes.
//
// The console is opened on streams of the comparison's own, with a failure
// handler that hands a malformed entry back to it. The handler is put back
// after; the console is left for the next reader to open again.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// In this order: the reader fuzz target's data names reads by their number.
enum class ReadKind {
  ShortLine,
  LongLine,
  Integer,
  SkipLine,
};

// Empty when each read of `reads`, in order, agrees with the reference;
// otherwise the first disagreement. A malformed integer entry ends the reads,
// as it ends a program.
std::string CompareReads(std::string_view input, std::size_t refill, std::span<const ReadKind> reads);
