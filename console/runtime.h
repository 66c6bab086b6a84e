// The program's run-time frame: what runs before the main routine and how a
// program ends.
//
// Start-up opens the console on the standard streams, makes memory exhaustion
// raise the shared EOutOfMemory, and installs the handler that turns every
// raised failure into the report on standard error and exit status 217.
#pragma once

struct RaisedFailure;

// The exit status of a program ended by a failure, whatever its cause.
inline constexpr int FailureExitStatus = 217;

// Writes the report of `failure` and ends the process with status 217.
[[noreturn]] void ReportAndExit(const RaisedFailure& failure);
