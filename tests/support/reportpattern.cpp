// Matching a report against its pattern; see reportpattern.h.
#include "support/reportpattern.h"

#include "support/processrun.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string EscapeRegex(const std::string& literal)
{
  static const std::regex special{R"([.^$|()\[\]{}*+?\\])"};
  return std::regex_replace(literal, special, R"(\$&)");
}

// One pattern line as a regular expression.
std::string LineRegex(const std::string& pattern)
{
  static const std::regex placeholder{R"(\{addr\}|\{line:([^:}]+):([^}]+)\})"};
  std::string regex;
  auto last = pattern.cbegin();
  for (std::sregex_iterator it{pattern.begin(), pattern.end(), placeholder}, end; it != end; ++it) {
    const std::smatch& match = *it;
    regex += EscapeRegex(std::string{last, match[0].first});
    regex += match[1].matched ? std::to_string(SourceLineOf(match[1], match[2])) : "[0-9A-F]{16}";
    last = match[0].second;
  }
  return regex + EscapeRegex(std::string{last, pattern.cend()});
}

} // namespace

int SourceLineOf(const std::string& file, const std::string& text)
{
  std::ifstream source{SourceRoot() + "/" + file};
  if (!source) {
    throw std::runtime_error("cannot read " + file);
  }
  int found = 0;
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(text) != std::string::npos) {
      if (found != 0) {
        throw std::runtime_error("'" + text + "' stands on more than one line of " + file);
      }
      found = number;
    }
  }
  if (found == 0) {
    throw std::runtime_error("'" + text + "' is not in " + file);
  }
  return found;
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
  std::vector<std::string> lines = Split(actual.substr(0, actual.size() - 2), "\r\n");
  static const std::regex addressOnly{R"(  \$[0-9A-F]{16})"};
  static const std::regex backtraceLine{R"(  \$[0-9A-F]{16}(  [A-Za-z_]+)?(,? ( line [1-9][0-9]*)? of [a-z]+\.cpp)?)"};
  std::size_t at = 0;
  for (const std::string& line : expected) {
    if (line == "{more}" || line == "{trace}") {
      const std::regex& kind = line == "{more}" ? addressOnly : backtraceLine;
      while (at < lines.size() && std::regex_match(lines[at], kind)) {
        ++at;
      }
      continue;
    }
    if (at == lines.size()) {
      return "standard error ends before the line matching: " + line;
    }
    if (!std::regex_match(lines[at], std::regex{LineRegex(line)})) {
      return "line " + std::to_string(at + 1) + " is '" + lines[at] + "', expected: " + line;
    }
    ++at;
  }
  if (at != lines.size()) {
    return "unexpected line " + std::to_string(at + 1) + ": '" + lines[at] + "'";
  }
  return {};
}
