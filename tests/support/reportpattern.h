// Expected standard error as a pattern: one line of pattern per line written
// (each written line must end with CR LF), literal except for
//   {addr}                 sixteen upper-case hexadecimal digits
//   {line:FILE:TEXT}       the number of the line of source FILE holding TEXT
//   {more}                 alone on a line: any number of address-only lines
//   {trace}                alone on a line: any number of back-trace lines
#pragma once

#include <string>

// The pattern of a whole report: its first line, the error line `error`
// ("EOutOfMemory: Out of memory"), the pattern lines `trace`, the empty last
// line.
std::string ReportPattern(const std::string& error, const std::string& trace = "{trace}");

// Empty when `actual` matches `pattern`; otherwise what is wrong.
std::string MatchReport(const std::string& pattern, const std::string& actual);

// The 1-based number of the one line of source `file` (relative to the
// source root) that contains `text`; throws when there is not exactly one.
int SourceLineOf(const std::string& file, const std::string& text);
