// The unhandled-exception report: its lines and the back-trace line format.
#include "console/report.h"

#include "console/consolechannel.h"

#include <array>
#include <span>

// Builds the failure report by appending in reading order: BuildReport writes the heading and the
// message, then passes the failure address and each caller to AppendFrame, which looks the address
// up and has AppendBacktraceLine format it.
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

void AppendFrame(ReportText& text, CodeAddress address, Describer describe)
{
  // The routine in the description may be a view into this buffer, so the buffer must live until
  // the line is appended.
  std::array<char, 128> name;
  AppendBacktraceLine(text, describe(address, name));
  text.Append(ConsoleChannel::LineEnd);
}

} // namespace

void BuildReport(ReportText& text, const RaisedFailure& failure, Describer describe)
{
  text.Append("An unhandled exception occurred at ");
  text.AppendAddress(failure.failureAddress);
  text.Append(":");
  text.Append(ConsoleChannel::LineEnd);
  text.Append(failure.error->ClassName());
  text.Append(": ");
  text.Append(failure.error->Message());
  text.Append(ConsoleChannel::LineEnd);
  AppendFrame(text, failure.failureAddress, describe);
  for (std::size_t i = 0; i < failure.callerCount; ++i) {
    AppendFrame(text, failure.callers[i], describe);
  }
  text.Append(ConsoleChannel::LineEnd);
}
