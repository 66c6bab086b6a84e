// The run-time frame of every program, set up by a start-up object that runs
// before main. The failure road is built so that it cannot fail: the report is
// built in a fixed buffer, its write errors are ignored, and the exit status
// is decided here and nowhere else.
#include "console/runtime.h"

#include "console/bytestream.h"
#include "console/consolechannel.h"
#include "console/errors.h"
#include "console/platform.h"
#include "console/report.h"
#include "console/symbols.h"

#include <new>
#include <sys/mman.h>

namespace {

// Address space kept back for the report: when memory is exhausted, it is
// given back so that the debug information can still be read.
class ReportReserve {
public:
  static constexpr std::size_t Size = std::size_t{32} << 20;

  ReportReserve() : area_(::mmap(nullptr, Size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  void Release()
  {
    if (area_ != MAP_FAILED) {
      ::munmap(area_, Size);
      area_ = MAP_FAILED;
    }
  }

private:
  void* area_;
};

ReportReserve* reserve = nullptr;

// Called by the allocator when it cannot obtain memory: the failure is raised
// at the place of the allocation.
[[gnu::noinline]] void OutOfMemory()
{
  Raise(SharedOutOfMemory(), CALLER_SITE());
}

class Startup {
public:
  Startup() : output_(tags_.output)
  {
    platform::PrepareProcess();
    OpenConsole(input_, output_, tags_);
    reserve = &reserve_;
    SetFailureHandler(ReportAndExit);
    std::set_new_handler(OutOfMemory);
  }
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;
  // At the normal end, whatever a statement left in the buffer goes out.
  ~Startup() { OutputChannel().Flush(); }

private:
  platform::EncodingTags tags_ = platform::ReadEncodingTags();
  StandardInputSource input_;
  StandardOutputSink output_;
  ReportReserve reserve_;
};

} // namespace

void ReportAndExit(const RaisedFailure& failure)
{
  if (reserve != nullptr) {
    reserve->Release();
  }
  static ReportText text; // static: the report must not need stack it may lack
  BuildReport(text, failure, DescribeAddress);
  platform::WriteDiagnostic({text.View().data(), text.View().size()});
  OutputChannel().Flush();
  platform::ExitProcess(FailureExitStatus);
}

// The start-up of the program, before main.
static Startup startup;
