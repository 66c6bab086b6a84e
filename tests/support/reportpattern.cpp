// Matching a report against its pattern; see reportpattern.h.
#include "support/reportpattern.h"

#include "support/casefiles.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Compares the text a program wrote to standard error with a line-based pattern and describes the
// first mismatch. Both are split into lines and walked together: an ordinary pattern line consumes
// one written line, while a repeating placeholder consumes a run of them. The line tests take
// matched pieces off the front of a string view, so the order of the takes is the grammar. Source
// line numbers are looked up during matching, by searching the source file for the quoted text.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  // The rest after the last separator is a part even when empty: "a\n" splits into "a" and "", and
  // an empty text gives one empty part.
  parts.push_back(text.substr(start));
  return parts;
}

bool IsHexDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c)
{
  // The cast keeps bytes above 127 from reaching isalnum as negative values, for which its
  // behaviour is undefined.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Removes the prefix only when all of it matches and otherwise leaves the line untouched, so
// callers can try optional pieces in turn.
bool Take(std::string_view& line, std::string_view prefix)
{
  if (!line.starts_with(prefix)) {
    return false;
  }
  line.remove_prefix(prefix.size());
  return true;
}

// Takes characters while `accepted` holds; returns how many.
template <typename Predicate>
std::size_t TakeWhile(std::string_view& line, Predicate accepted)
{
  std::size_t count = 0;
  while (count < line.size() && accepted(line[count])) {
    ++count;
  }
  line.remove_prefix(count);
  return count;
}

// Takes "  $" and sixteen digits from the front of `line`.
bool TakeAddress(std::string_view& line)
{
  // The digit run is taken whole, so seventeen digits fail just as fifteen do.
  return Take(line, "  $") && TakeWhile(line, IsHexDigit) == 16;
}

bool IsAddressOnly(std::string_view line)
{
  return TakeAddress(line) && line.empty();
}

// "  $ADDR", then optionally "  NAME", then optionally [", "][" line N"]" of FILE".
bool IsBacktraceLine(std::string_view line)
{
  if (!TakeAddress(line)) {
    return false;
  }
  const bool named = Take(line, "  ") && TakeWhile(line, IsNameCharacter) > 0;
  if (line.empty()) {
    return true;
  }
  if (named && !Take(line, ", ")) {
    return false;
  }
  if (Take(line, " line ") && TakeWhile(line, IsDigit) == 0) {
    return false;
  }
  return Take(line, " of ") && TakeWhile(line, [](char c) { return c != ' '; }) > 0 && line.empty();
}

// Whether `line` matches one pattern line, literal but for its placeholders.
bool MatchesLine(std::string_view pattern, std::string_view line)
{
  while (!pattern.empty()) {
    if (Take(pattern, "{addr}")) {
      if (TakeWhile(line, IsHexDigit) != 16) {
        return false;
      }
      continue;
    }
    if (Take(pattern, "{line:")) {
      // For {line:a.pas:raise} the rest is now a.pas:raise}, with the colon at 5 and the brace at
      // 11, which gives the file a.pas and the text raise. FILE can hold no colon and TEXT no
      // closing brace.
      const std::size_t colon = pattern.find(':');
      const std::size_t close = pattern.find('}', colon);
      const std::string number = std::to_string(SourceLineOf(std::string{pattern.substr(0, colon)},
                                                             std::string{pattern.substr(colon + 1, close - colon - 1)}));
      pattern.remove_prefix(close + 1);
      if (!Take(line, number)) {
        return false;
      }
      continue;
    }
    if (line.empty() || line.front() != pattern.front()) {
      return false;
    }
    line.remove_prefix(1);
    pattern.remove_prefix(1);
  }
  return line.empty();
}

} // namespace

int SourceLineOf(const std::string& file, const std::string& text)
{
  std::ifstream source{SourceRoot() + "/" + file};
  if (!source) {
    throw std::runtime_error("cannot read " + file);
  }
  // Zero stands for not found, as line numbers start at 1.
  int found = 0;
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(text) != std::string::npos) {
      if (found != 0) {
        // Once, on the way out of the loop.
        throw std::runtime_error("'" + text + "' stands on more than one line of " + file); // NOLINT(performance-inefficient-string-concatenation)
      }
      found = number;
    }
  }
  if (found == 0) {
    throw std::runtime_error("'" + text + "' is not in " + file);
  }
  return found;
}

std::string ReportPattern(const std::string& error, const std::string& trace)
{
  return "An unhandled exception occurred at ${addr}:\n" + error + "\n" + trace + "\n\n";
}

std::string MatchReport(const std::string& pattern, const std::string& actual)
{
  std::vector<std::string> expected = Split(pattern, "\n");
  if (!expected.empty() && expected.back().empty()) {
    expected.pop_back(); // the pattern file's own last line end
  }
  if (!actual.ends_with("\r\n")) {
    return "standard error does not end with CR LF";
  }
  // Dropping the final CR LF first keeps Split from adding an empty line; a report that ends in
  // two of them still keeps its empty last line.
  std::vector<std::string> lines = Split(actual.substr(0, actual.size() - 2), "\r\n");
  std::size_t at = 0;
  for (const std::string& line : expected) {
    if (line == "{more}" || line == "{trace}") {
      const auto accepted = line == "{more}" ? IsAddressOnly : IsBacktraceLine;
      // Takes as many lines as fit, possibly none, and gives none back, so the pattern line right
      // after the placeholder cannot match a line that it accepts.
      while (at < lines.size() && accepted(lines[at])) {
        ++at;
      }
      continue;
    }
    if (at == lines.size()) {
      return "standard error ends before the line matching: " + line;
    }
    if (!MatchesLine(line, lines[at])) {
      return "line " + std::to_string(at + 1) + " is '" + lines[at] + "', expected: " + line;
    }
    ++at;
  }
  if (at != lines.size()) {
    return "unexpected line " + std::to_string(at + 1) + ": '" + lines[at] + "'";
  }
  return {};
}
