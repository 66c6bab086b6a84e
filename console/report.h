// The unhandled-exception report written on standard error.
//
//   An unhandled exception occurred at $<address>:
//   <class>: <message>
//   one back-trace line for the failure address, then one per caller
//   an empty line
//
// every line ended by CR LF. Writing the report allocates nothing.
#pragma once

#include "console/raise.h"
#include "console/reporttext.h"

#include <optional>
#include <span>
#include <string_view>

// What is known of one code address. A routine, a file and a line are known
// only for the system's own routines.
struct FrameDescription {
  CodeAddress address = 0;
  std::optional<std::string_view> routine;
  std::optional<std::string_view> file;
  std::optional<unsigned> line;
};

// One back-trace line, without its line end:
//   "  $<address>[  <ROUTINE>][, ][ line <n>][ of <file>]"
void AppendBacktraceLine(ReportText& text, const FrameDescription& frame);

// Looks up what is known of an address; `describe` is the symbol lookup.
using Describer = FrameDescription (*)(CodeAddress address, std::span<char> nameBuffer);

// The whole report of `failure`.
void BuildReport(ReportText& text, const RaisedFailure& failure, Describer describe);
