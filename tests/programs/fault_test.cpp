// Platform failures against each of the four programs: standard output that
// cannot be written, standard input that cannot be read, and a report that
// cannot be written. Each ends with exit status 217 and the report of the
// program's first write or first read, whichever the fault hits.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/descriptor.h"
#include "support/imageentry.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Which step of a program a fault makes fail first.
enum class FailingStep {
  FirstWrite,
  FirstRead,
  Unchecked,
};

struct FaultCase {
  const char* name;
  std::function<void()> prepareChild;
  bool captureOut = true;
  bool feedInput = true;
  FailingStep failing = FailingStep::Unchecked; // Unchecked: the report cannot be seen
  const char* message = "";                     // of the report's error line
  bool underWine = false;                       // whether Wine passes the fault on to the program
  bool underNode = false;                       // whether node does, for the WebAssembly programs
  // The report's message under Wine, where it differs: a read of a
  // directory fails there with an error that is no refusal of access.
  const char* wineMessage = nullptr;
};

// A program and the back-trace lines of its first write and its first read.
struct FaultProgram {
  const char* name;
  std::string firstWrite;
  std::string firstRead;
};

std::string MainLine(const std::string& program, const std::string& text)
{
  return "  ${addr}  main,  line {line:programs/" + program + "/" + program + ".cpp:" + text + "} of " + program +
         ".cpp";
}

std::string SaisieLine(const std::string& text)
{
  return "  ${addr}  SAISIE,  line {line:vehicles/uvoiture.cpp:" + text + "} of uvoiture.cpp";
}

const FaultProgram Programs[] = {
    {"carsheet", SaisieLine("WriteLineItems(\"Saisie d'une voiture :\")") + "\n" + MainLine("carsheet", "V->Saisie()"),
     SaisieLine("ReadShortLine(Marque)") + "\n" + MainLine("carsheet", "V->Saisie()")},
    {"carkinds", MainLine("carkinds", "WriteItems(\"Type de vehicule"), MainLine("carkinds", "ReadIntegerLine(Code)")},
    {"carswitch", MainLine("carswitch", "WriteItems(\"Type de vehicule"), MainLine("carswitch", "ReadIntegerLine(Code)")},
    {"carfleet", MainLine("carfleet", "WriteItems(\"Saisie nouvelle"), MainLine("carfleet", "ReadLongLine(Arret)")},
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

// Standard output on a file that may not grow at all.
void OutputToFileAtItsSizeLimit()
{
  const std::string path = TemporaryPath("size-limit");
  OutputToFileLimitedTo(path, 0);
  ::unlink(path.c_str());
}

// Standard input a socket whose peer has reset the connection: a failed read
// that no code of its own names (ECONNRESET).
void InputSocketResetByPeer()
{
  StreamEnds socket = OpenLoopbackStream();
  const linger none{1, 0}; // closed with no time to linger: the peer resets
  ::setsockopt(socket.test.Get(), SOL_SOCKET, SO_LINGER, &none, sizeof none);
  socket.test.Close();
  pollfd reset{socket.program.Get(), POLLIN, 0};
  ::poll(&reset, 1, 10'000); // the reset has arrived
  ::dup2(socket.program.Get(), 0);
}

const FaultCase Faults[] = {
    {.name = "output_closed",
     .prepareChild = [] { ::close(1); },
     .captureOut = false,
     .failing = FailingStep::FirstWrite,
     .message = "Disk Full"},
    {.name = "output_device_full",
     .prepareChild = [] { Replace(1, "/dev/full", O_WRONLY); },
     .captureOut = false,
     .failing = FailingStep::FirstWrite,
     .message = "Disk Full",
     .underWine = true,
     .underNode = true},
    {.name = "output_pipe_without_reader",
     .prepareChild = PipeWithoutReader,
     .captureOut = false,
     .failing = FailingStep::FirstWrite,
     .message = "Disk Full",
     .underWine = true,
     .underNode = true},
    {.name = "output_file_at_size_limit",
     .prepareChild = OutputToFileAtItsSizeLimit,
     .captureOut = false,
     .failing = FailingStep::FirstWrite,
     .message = "Disk Full"},
    {.name = "input_closed",
     .prepareChild = [] { ::close(0); },
     .feedInput = false,
     .failing = FailingStep::FirstRead,
     .message = "Invalid file handle"},
    {.name = "input_a_directory",
     .prepareChild = [] { Replace(0, "/", O_RDONLY | O_DIRECTORY); },
     .feedInput = false,
     .failing = FailingStep::FirstRead,
     .message = "Access denied",
     .underWine = true,
     .underNode = true,
     .wineMessage = "Read fault"},
    {.name = "input_socket_reset_by_peer",
     .prepareChild = InputSocketResetByPeer,
     .feedInput = false,
     .failing = FailingStep::FirstRead,
     .message = "Read fault",
     .underWine = true,
     .underNode = true},
    {.name = "report_cannot_be_written",
     .prepareChild =
         [] {
           ::close(1);
           ::close(2);
         },
     .captureOut = false},
    {.name = "report_on_a_full_device",
     .prepareChild =
         [] {
           Replace(1, "/dev/full", O_WRONLY);
           Replace(2, "/dev/full", O_WRONLY);
         },
     .captureOut = false,
     .underWine = true,
     .underNode = true},
};

class Fault : public ::testing::TestWithParam<std::tuple<FaultCase, FaultProgram>> {};

TEST_P(Fault, EndsWithTheReportAnd217)
{
  const auto& [fault, program] = GetParam();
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
  const ProcessResult result = RunProcess(ProgramCommand(program.name), "Alpha\n10\n7\n\n", options);
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  if (fault.failing != FailingStep::Unchecked) {
    const std::string& trace = fault.failing == FailingStep::FirstWrite ? program.firstWrite : program.firstRead;
    const char* message =
        ProgramsPlatform() == Platform::Windows && fault.wineMessage != nullptr ? fault.wineMessage : fault.message;
    const std::string report = ReportPattern(std::string{"EInOutError: "} + message, trace + "\n{more}");
    EXPECT_EQ(MatchReport(report, result.err), "") << result.err;
    if (ProgramsPlatform() == Platform::Linux) {
      EXPECT_EQ(CheckOutermostCaller(ProgramPath(program.name), result.err), "") << result.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Platform, Fault, ::testing::Combine(::testing::ValuesIn(Faults), ::testing::ValuesIn(Programs)),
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
  const std::string written = ReadBytes(path);
  std::filesystem::remove(path);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EInOutError: Disk Full"), result.err), "") << result.err;
  EXPECT_EQ(written, plain.out.substr(0, Limit));
}

// Standard input that is at its end from the start (/dev/null) is no
// failure: the run goes through normally.
class InputFault : public ::testing::TestWithParam<FaultProgram> {};

TEST_P(InputFault, EndOfInputIsNoFailure)
{
  ProcessOptions options;
  options.feedInput = false;
  options.prepareChild = [] { Replace(0, "/dev/null", O_RDONLY); };
  const ProcessResult result = RunProcess(ProgramCommand(GetParam().name), "", options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Platform, InputFault, ::testing::ValuesIn(Programs), CaseName{});

// A Windows pipe whose writing end has closed: the read after its bytes
// fails with ERROR_BROKEN_PIPE, which is the end of input, no failure. The
// transcript of a case whose input ends early, fed by pipefeed (a pipe from
// outside Wine only ends).
const ProgramCase BrokenPipeCases[] = {
    {"carsheet_empty_input", "carsheet", "empty_input"},
    {"carsheet_typical", "carsheet", "typical"},
    {"carkinds_empty_input", "carkinds", "empty_input"},
    {"carswitch_empty_input", "carswitch", "empty_input"},
    {"carfleet_empty_input", "carfleet", "empty_input"},
    {"carfleet_end_of_input_at_question", "carfleet", "end_of_input_at_question"},
    {"carfleet_end_of_input_in_entry", "carfleet", "end_of_input_in_entry"},
};

class BrokenInputPipe : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(BrokenInputPipe, EndsTheInput)
{
  if (ProgramsPlatform() != Platform::Windows) {
    GTEST_SKIP() << "a Windows pipe";
  }
  const std::filesystem::path base = CaseBase(GetParam());
  std::vector<std::string> command = ProgramCommand("consoleprobe/pipefeed");
  command.push_back("Z:" + ProgramPath(GetParam().program));
  const ProcessResult result = RunProcess(command, ReadBytes(base.string() + ".in"));
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, ReadBytes(base.string() + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenInputPipe, ::testing::ValuesIn(BrokenPipeCases), CaseName{});

} // namespace
