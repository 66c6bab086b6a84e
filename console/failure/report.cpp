// The unhandled-exception report: its lines and the back-trace line format.
#include "failure/report.h"

#include <array>
#include <string_view>

namespace console {

namespace {

// Every line of the report ends with CR LF, as the console's lines do.
constexpr std::string_view LineEnd{"\r\n"};

} // namespace

void AppendBacktraceLine(ReportText& text, const FrameDescription& frame)
{
  text.Append("  ");
  text.AppendAddress(frame.address);
  if (frame.routine) {
    text.Append("  ");
    text.Append(*frame.routine);
  }
  if (frame.file) {
    if (frame.routine) {
      text.Append(", ");
    }
    if (frame.line && *frame.line != 0) {
      text.Append(" line ");
      text.AppendDecimal(*frame.line);
    }
    text.Append(" of ");
    text.Append(*frame.file);
  }
}

namespace {

void AppendFrame(ReportText& text, CodeAddress address)
{
  // The routine's name may lie in this buffer, which therefore has to live until the line is
  // appended.
  std::array<char, 128> name;
  AppendBacktraceLine(text, DescribeAddress(address, name));
  text.Append(LineEnd);
}

} // namespace

void BuildReport(ReportText& text, const RaisedFailure& failure)
{
  text.Append("An unhandled exception occurred at ");
  text.AppendAddress(failure.failureAddress);
  text.Append(":");
  text.Append(LineEnd);
  text.Append(failure.error->ClassName());
  text.Append(": ");
  text.Append(failure.error->Message());
  text.Append(LineEnd);
  AppendFrame(text, failure.failureAddress);
  for (std::size_t i = 0; i < failure.callerCount; ++i) {
    AppendFrame(text, failure.callers[i]);
  }
  // AppendFrame has already ended the last line, so this line end leaves an empty one.
  text.Append(LineEnd);
}

} // namespace console
