// The unhandled-exception report written on standard error.
//
//   An unhandled exception occurred at $<address>:
//   <class>: <message>
//   one back-trace line for the failure address, then one per caller
//   an empty line
//
// every line ended by CR LF. Writing the report allocates nothing.
#pragma once

#include "failure/raise.h"
#include "failure/reporttext.h"
#include "failure/symbols.h"

namespace console {

// One back-trace line, without its line end:
//   "  $<address>[  <ROUTINE>][, ][ line <n>][ of <file>]"
void AppendBacktraceLine(ReportText& text, const FrameDescription& frame);

// The whole report of `failure`, each address described from the program's
// debug information (symbols.h).
void BuildReport(ReportText& text, const RaisedFailure& failure);

} // namespace console
