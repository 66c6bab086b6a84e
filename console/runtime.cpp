// The run-time frame of every program, set up by a start-up object that runs
// before main: it opens the console on the standard streams, makes memory
// exhaustion raise the shared EOutOfMemory, and installs the handler that
// turns every raised failure into the report on standard error and exit
// status 217. The failure road is built so that it cannot fail: the report is
// built in a fixed buffer, its write errors are ignored, and the exit status
// is decided here and nowhere else.
#include "failure/failurehandler.h"
#include "failure/inoutres.h"
#include "failure/iocheck.h"
#include "failure/report.h"
#include "failure/reportstack.h"
#include "failure/symbols.h"
#include "io/bytestream.h"
#include "io/consolestate.h"
#include "io/platform.h"

#include <new>

namespace console {

namespace {

// The exit status of a program ended by a failure, whatever its cause.
constexpr int FailureExitStatus = 217;

// Writes the report of `failure` and ends the process with status 217.
[[noreturn]] void ReportAndExit(const RaisedFailure& failure);

// Called by the allocator when it cannot obtain memory: the code takes the
// check's road, which raises the shared EOutOfMemory at the place of the
// allocation.
[[gnu::noinline]] void OutOfMemory()
{
  InOutRes = inoutcode::OutOfMemory;
  RaisePendingError(CALLER_SITE());
}

class Startup {
public:
  Startup() : output_(tags_.output)
  {
    platform::PrepareProcess();
    OpenConsole(input_, output_, tags_);
    PrepareSymbols();
    platform::ReserveReportSpace();
    SetFailureHandler(ReportAndExit);
    std::set_new_handler(OutOfMemory);
  }
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;
  // At the normal end, whatever a statement left in the buffer goes out.
  ~Startup() { state.output.Flush(); }

private:
  platform::EncodingTags tags_ = platform::ReadEncodingTags();
  StandardInputSource input_;
  StandardOutputSink output_;
};

// The failure being reported, for the report's own stack (failure/reportstack.h).
const RaisedFailure* reported = nullptr;

void WriteReport()
{
  static ReportText text; // 8 KiB, kept off the stack
  BuildReport(text, *reported);
  platform::WriteDiagnostic({text.View().data(), text.View().size()});
}

void ReportAndExit(const RaisedFailure& failure)
{
  platform::ReleaseReportSpace();
  reported = &failure;
  RunOnReportStack(WriteReport);
  state.output.Flush();
  platform::ExitProcess(FailureExitStatus);
}

} // namespace

static Startup startup;

} // namespace console
