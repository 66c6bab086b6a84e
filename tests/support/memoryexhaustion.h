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

// Checks the run of carfleet on AnswerLongerThan: its end, and its report,
// whose back-trace lines must match the pattern lines `trace`
// (reportpattern.h).
void ExpectOutOfMemoryAtFirstPrompt(const ProcessResult& result, const std::string& trace = "{trace}");
