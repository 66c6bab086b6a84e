// A deliberately plain reference for integer entries and line reads: the
// number syntax with every rule spelled out and the magnitude kept in 128
// bits, and the reads done on one string with no buffer and no refills.
// Tests and the reader fuzz target hold the console's reads against it.
#pragma once

#include "console/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The 64-bit value of an integer token; empty when the token is malformed.
std::optional<std::int64_t> PlainParse(std::string_view token);

// A Longint entry's value: the low 32 bits of its token's 64-bit value, as
// two's complement.
console::Longint Low32Bits(std::int64_t value);

// The reads on one string, from its start.
class PlainReader {
public:
  explicit PlainReader(std::string_view input) : input_(input) {}

  // How many bytes the reads so far have consumed.
  std::size_t Position() const { return at_; }

  void SkipLine();
  // The rest of the line, cut at `limit` bytes, and whether any line was
  // there at all (false at the end of the input).
  std::pair<std::string, bool> Line(std::size_t limit);
  // An integer entry's Longint; empty when the entry is malformed.
  std::optional<console::Longint> Integer();

private:
  // The end of the input, or a Ctrl-Z, which is never passed.
  bool AtEnd() const { return at_ == input_.size() || input_[at_] == '\x1a'; }

  std::string_view input_;
  std::size_t at_ = 0;
};
