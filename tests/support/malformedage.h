// carsheet's malformed age (tests/cases/carsheet/malformed_age), the case the
// report's own tests run: a failure whose report names SAISIE and main at
// known lines. A failed check is a test failure.
#pragma once

#include "support/processrun.h"

#include <string>

// The case's input.
std::string MalformedAgeInput();

// Checks a run of the case: status 217 and the report of the case's .err
// pattern, names and lines included.
void ExpectMalformedAgeReport(const ProcessResult& result);
