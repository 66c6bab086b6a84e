// The case that every program with bounded memory must survive: carfleet
// answered, at its first prompt, with a line longer than all the memory it
// may have. The run ends with the out-of-memory report and status 217, and
// nothing is written after the prompt. A failed check is a test failure.
#pragma once

#include "support/processrun.h"

#include <cstddef>
#include <string>

// carfleet's first answer, 16 MiB longer than `memory` bytes.
std::string AnswerLongerThan(std::size_t memory);

// carfleet's input for a fleet of `vehicles` cars with brands of 32 bytes,
// never stopped: what a fleet that outgrows memory is made of.
std::string FleetOf(std::size_t vehicles);

// What outgrows carfleet's memory, as a case of a table: one answer longer
// than all of it, or a fleet of more vehicles than it holds.
struct Outgrowth {
  const char* name;
  bool fleet;
};
inline constexpr Outgrowth OneHugeAnswer{"OneHugeAnswer", false};
inline constexpr Outgrowth FleetOutgrowsMemory{"FleetOutgrowsMemory", true};

// Checks the run of carfleet on AnswerLongerThan: its end, and its report,
// whose back-trace lines must match the pattern lines `trace`
// (reportpattern.h).
void ExpectOutOfMemoryAtFirstPrompt(const ProcessResult& result, const std::string& trace = "{trace}");
