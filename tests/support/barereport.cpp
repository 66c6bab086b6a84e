// Reports without their names; see barereport.h.
#include "support/barereport.h"

#include <algorithm>
#include <cstddef>
#include <sys/personality.h>
#include <vector>

namespace {

// A blank line inside the report is kept as an empty entry, while a CR LF at the very end adds
// none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& report)
{
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(report.substr(start, end - start));
  }
  // Text after the last CR LF still counts as a line, so a report that was cut short is compared
  // in full.
  if (start < report.size()) {
    lines.push_back(report.substr(start));
  }
  return lines;
}

// A back-trace line's address alone ("  $" and 16 digits).
std::string BareLine(const std::string& line)
{
  constexpr std::size_t AddressLength = 19;
  return line.starts_with("  $") ? line.substr(0, std::min(line.size(), AddressLength)) : line;
}

} // namespace

std::string BareReport(const std::string& report)
{
  std::string bare;
  for (const std::string& line : Lines(report)) {
    bare += BareLine(line) + "\r\n";
  }
  return bare;
}

std::string NamedOrBareMismatch(const std::string& named, const std::string& report)
{
  const std::vector<std::string> expected = Lines(named);
  const std::vector<std::string> got = Lines(report);
  for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    if (i >= expected.size() || i >= got.size()) {
      return "the reports differ in length at line " + std::to_string(i + 1);
    }
    // Only the expected line is stripped, so a line with the right address but a different name is
    // still a mismatch.
    if (got[i] != expected[i] && got[i] != BareLine(expected[i])) {
      return "line " + std::to_string(i + 1) + " is '" + got[i] + "', expected '" + expected[i] + "' or '" +
             BareLine(expected[i]) + "'";
    }
  }
  return "";
}

// The setting takes effect when the next program image is laid out and survives exec, hence the
// call before the program starts.
void FixedAddresses()
{
  ::personality(ADDR_NO_RANDOMIZE);
}
