// Platform failures against the real programs: standard output that cannot be
// written, standard input that cannot be read, and a report that cannot be
// written. Each ends with its report and exit status 217.
#include "support/casename.h"
#include "support/processrun.h"
#include "support/reportpattern.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct FaultCase {
  const char* name;
  const char* program;
  std::function<void()> prepareChild;
  bool captureOut;
  bool feedInput;
  std::string report; // pattern of standard error; empty: not checked
  bool underWine;     // whether Wine passes the fault on to the program
  bool underNode;     // whether node does, for the WebAssembly programs
};

void Replace(int fd, const char* path, int flags)
{
  const int opened = ::open(path, flags, 0600);
  ::dup2(opened, fd);
  ::close(opened);
}

// Standard output is a pipe whose reading end has already been closed.
void PipeWithoutReader()
{
  int fds[2];
  if (::pipe(fds) == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 1);
    ::close(fds[1]);
  }
}

// Standard output on a new regular file at `path`, under a file-size limit
// of `limit` bytes.
void OutputToFileLimitedTo(const std::string& path, rlim_t limit)
{
  Replace(1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  const rlimit size{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &size);
}

std::string TemporaryPath(const std::string& name)
{
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

// Standard output on a file that may not grow at all.
void OutputToFileAtItsSizeLimit()
{
  const std::string path = TemporaryPath("size-limit");
  OutputToFileLimitedTo(path, 0);
  ::unlink(path.c_str());
}

std::string ReportAt(const std::string& message, const std::string& unitLine, const std::string& mainLine)
{
  return ReportPattern("EInOutError: " + message, unitLine + "\n" + mainLine + "\n{more}");
}

const std::string FirstPrompt = ReportAt(
    "Disk Full",
    R"(  ${addr}  SAISIE,  line {line:vehicles/uvoiture.cpp:WriteLineItems("Saisie d'une voiture :")} of uvoiture.cpp)",
    "  ${addr}  main,  line {line:programs/carsheet/carsheet.cpp:V->Saisie()} of carsheet.cpp");

std::string FirstRead(const std::string& message)
{
  return ReportAt(message, "  ${addr}  SAISIE,  line {line:vehicles/uvoiture.cpp:ReadShortLine(Marque)} of uvoiture.cpp",
                  "  ${addr}  main,  line {line:programs/carsheet/carsheet.cpp:V->Saisie()} of carsheet.cpp");
}

const std::string FleetQuestion = ReportAt(
    "Disk Full", "  ${addr}  main,  line {line:programs/carfleet/carfleet.cpp:WriteItems(\"Saisie nouvelle} of carfleet.cpp",
    "{more}");

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, EndsWithTheReportAnd217)
{
  const FaultCase& fault = GetParam();
  if (ProgramsPlatform() == Platform::Windows && !fault.underWine) {
    GTEST_SKIP() << "Wine puts a handle of its own in place of this descriptor";
  }
  if (ProgramsPlatform() == Platform::WebAssembly && !fault.underNode) {
    GTEST_SKIP() << "node opens /dev/null in place of a closed standard descriptor before the program starts";
  }
  ProcessOptions options;
  options.prepareChild = fault.prepareChild;
  options.captureOut = fault.captureOut;
  options.feedInput = fault.feedInput;
  const ProcessResult result = RunProcess(ProgramCommand(fault.program), "Alpha\n10\n7\n\n", options);
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  if (!fault.report.empty()) {
    EXPECT_EQ(MatchReport(fault.report, result.err), "") << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Platform, Fault,
    ::testing::Values(
        FaultCase{"output_closed", "carsheet", [] { ::close(1); }, false, true, FirstPrompt, false, false},
        FaultCase{"output_device_full", "carsheet", [] { Replace(1, "/dev/full", O_WRONLY); }, false, true, FirstPrompt,
                  true, true},
        FaultCase{"output_pipe_without_reader", "carsheet", PipeWithoutReader, false, true, FirstPrompt, true, true},
        FaultCase{"output_file_at_size_limit", "carsheet", OutputToFileAtItsSizeLimit, false, true, FirstPrompt, false,
                  false},
        FaultCase{"fleet_output_device_full", "carfleet", [] { Replace(1, "/dev/full", O_WRONLY); }, false, true,
                  FleetQuestion, true, true},
        FaultCase{"input_closed", "carsheet", [] { ::close(0); }, true, false, FirstRead("Invalid file handle"), false,
                  false},
        FaultCase{"input_a_directory", "carsheet", [] { Replace(0, "/", O_RDONLY | O_DIRECTORY); }, true, false,
                  FirstRead("Access denied"), false, true},
        FaultCase{"report_cannot_be_written", "carsheet",
                  [] {
                    ::close(1);
                    ::close(2);
                  },
                  false, true, "", false, false},
        FaultCase{"report_on_a_full_device", "carsheet",
                  [] {
                    Replace(1, "/dev/full", O_WRONLY);
                    Replace(2, "/dev/full", O_WRONLY);
                  },
                  false, true, "", true, true}),
    CaseName{});

// A file-size limit reached in the middle of a statement: the bytes below
// the limit are written, the rest is refused with the report of a full disk.
TEST(FileSizeLimit, ReachedMidwayKeepsWhatFitsThenReportsDiskFull)
{
  if (ProgramsPlatform() != Platform::Linux) {
    GTEST_SKIP() << "a limit on a Linux program's own process";
  }
  constexpr rlim_t Limit = 100;
  const std::string input = "Alpha\n10\n7\n\n";
  const ProcessResult plain = RunProcess(ProgramCommand("carsheet"), input);
  ASSERT_GT(plain.out.size(), Limit);
  const std::string path = TemporaryPath("size-limit");
  ProcessOptions options;
  options.captureOut = false;
  options.prepareChild = [path] { OutputToFileLimitedTo(path, Limit); };
  const ProcessResult result = RunProcess(ProgramCommand("carsheet"), input, options);
  std::ifstream file{path, std::ios::binary};
  const std::string written{std::istreambuf_iterator<char>{file}, {}};
  std::filesystem::remove(path);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EInOutError: Disk Full"), result.err), "") << result.err;
  EXPECT_EQ(written, plain.out.substr(0, Limit));
}

// Standard input that is at its end from the start (/dev/null) is no
// failure: the run goes through normally.
TEST(InputFault, EndOfInputIsNoFailure)
{
  ProcessOptions options;
  options.feedInput = false;
  options.prepareChild = [] { Replace(0, "/dev/null", O_RDONLY); };
  const ProcessResult result = RunProcess(ProgramCommand("carfleet"), "", options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

} // namespace
