// The Linux layer's retry rules, with its system calls stood in for: a write
// hands over the rest of a short count, retries an interrupted call, waits
// for a descriptor that is not ready, and fails on a refusal or a count of 0;
// a read retries likewise and maps its errors to the console's codes; the
// process ignores the signals of a failed write, and the report's reserve is
// mapped and given back.
#include "codes/runtimecodes.h"
#include "io/bytestream.h"
#include "io/outputchannel.h"
#include "io/platform.h"
#include "io/reportspace_linux.h"
#include "io/systemcalls_linux.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <tuple>
#include <utility>
#include <vector>

using namespace console;

namespace {

// One scripted call: its result and, when it fails, its errno.
struct Scripted {
  ssize_t result;
  int error = 0;
};

// What the stood-in calls were handed, and what they answer, in order.
struct Script {
  std::deque<Scripted> writes;
  std::deque<Scripted> reads;
  std::deque<Scripted> polls;
  std::vector<std::string> written; // the bytes each write was handed
  std::vector<int> writeDescriptors;
  std::vector<short> pollEvents;
};

Script* script = nullptr;

Scripted Next(std::deque<Scripted>& calls)
{
  EXPECT_FALSE(calls.empty()) << "a call more than the script has";
  if (calls.empty()) {
    errno = EIO;
    return {-1, EIO};
  }
  const Scripted next = calls.front();
  calls.pop_front();
  if (next.result < 0) {
    errno = next.error; // a call that succeeds leaves errno as it was
  }
  return next;
}

ssize_t FakeWrite(int fd, const void* bytes, std::size_t size)
{
  script->written.emplace_back(static_cast<const char*>(bytes), size);
  script->writeDescriptors.push_back(fd);
  return Next(script->writes).result;
}

ssize_t FakeRead(int /*fd*/, void* into, std::size_t size)
{
  const Scripted next = Next(script->reads);
  if (next.result > 0) {
    std::memset(into, 'r', std::min(size, static_cast<std::size_t>(next.result)));
  }
  return next.result;
}

int FakePoll(pollfd* watched, nfds_t /*count*/, int /*timeout*/)
{
  script->pollEvents.push_back(watched->events);
  return static_cast<int>(Next(script->polls).result);
}

class LinuxCalls : public testing::Test {
protected:
  LinuxCalls() : saved_(platform::systemCalls)
  {
    script = &script_;
    platform::systemCalls.read = FakeRead;
    platform::systemCalls.write = FakeWrite;
    platform::systemCalls.poll = FakePoll;
    errno = 0;
  }
  ~LinuxCalls() override
  {
    platform::systemCalls = saved_;
    script = nullptr;
  }
  LinuxCalls(const LinuxCalls&) = delete;
  LinuxCalls& operator=(const LinuxCalls&) = delete;

  // One statement's write through the standard output.
  bool Write(std::string_view bytes)
  {
    StandardOutputSink sink{platform::codepage::Utf8};
    return sink.Write(bytes);
  }

  void TearDown() override
  {
    EXPECT_TRUE(script_.writes.empty()) << "scripted writes left unmade";
    EXPECT_TRUE(script_.reads.empty()) << "scripted reads left unmade";
    EXPECT_TRUE(script_.polls.empty()) << "scripted waits left unmade";
  }

  Script script_;

private:
  platform::SystemCalls saved_;
};

using Texts = std::vector<std::string>;

TEST_F(LinuxCalls, AWholeWriteIsOneCall)
{
  script_.writes = {{5}};
  EXPECT_TRUE(Write("hello"));
  EXPECT_EQ(script_.written, Texts{"hello"});
  EXPECT_EQ(script_.writeDescriptors, std::vector<int>{1});
}

TEST_F(LinuxCalls, AShortCountHandsOverTheRest)
{
  script_.writes = {{2}, {1}, {2}};
  EXPECT_TRUE(Write("hello"));
  EXPECT_EQ(script_.written, (Texts{"hello", "llo", "lo"}));
}

TEST_F(LinuxCalls, AnInterruptedWriteIsMadeAgain)
{
  script_.writes = {{-1, EINTR}, {3, 0}, {-1, EINTR}, {2}};
  EXPECT_TRUE(Write("hello"));
  EXPECT_EQ(script_.written, (Texts{"hello", "hello", "lo", "lo"}));
  EXPECT_TRUE(script_.pollEvents.empty());
}

TEST_F(LinuxCalls, ADescriptorThatIsNotReadyIsWaitedFor)
{
  for (const int notReady : {EAGAIN, EWOULDBLOCK}) {
    script_ = {};
    script_.writes = {{-1, notReady}, {5}};
    script_.polls = {{-1, EINTR}, {1}}; // an interrupted wait is waited again
    EXPECT_TRUE(Write("hello"));
    EXPECT_EQ(script_.written, (Texts{"hello", "hello"}));
    EXPECT_EQ(script_.pollEvents, (std::vector<short>{POLLOUT, POLLOUT}));
  }
}

TEST_F(LinuxCalls, AFailedWaitFailsTheWrite)
{
  script_.writes = {{-1, EAGAIN}};
  script_.polls = {{-1, ENOMEM}};
  EXPECT_FALSE(Write("hello"));
}

TEST_F(LinuxCalls, ARefusalFailsTheWriteAfterWhatWasTaken)
{
  for (const int refusal : {ENOSPC, EFBIG, EPIPE, EIO, EBADF}) {
    script_ = {};
    script_.writes = {{3}, {-1, refusal}};
    EXPECT_FALSE(Write("hello")) << refusal;
    EXPECT_EQ(script_.written, (Texts{"hello", "lo"}));
  }
}

TEST_F(LinuxCalls, ACountOfZeroFailsTheWrite)
{
  script_.writes = {{0}};
  EXPECT_FALSE(Write("hello"));
  script_.writes = {{4}, {0}};
  EXPECT_FALSE(Write("hello"));
}

// A count of 0 fails the write wherever it comes: nothing was taken and no
// reason given, whatever errno still holds from an earlier call (a wait, an
// interruption); it is never made again.
struct ZeroCount {
  const char* name;
  std::deque<Scripted> writes;
  std::deque<Scripted> polls;
  std::vector<std::string> written;
};

const ZeroCount ZeroCounts[] = {
    {"first_call", {{0}}, {}, {"hello"}},
    {"after_a_part", {{4}, {0}}, {}, {"hello", "o"}},
    {"after_an_interruption", {{-1, EINTR}, {0}}, {}, {"hello", "hello"}},
    {"after_a_wait_for_a_ready_descriptor", {{-1, EAGAIN}, {0}}, {{1}}, {"hello", "hello"}},
    {"after_a_part_and_a_wait", {{2}, {-1, EWOULDBLOCK}, {0}}, {{1}}, {"hello", "llo", "llo"}},
};

class LinuxZeroCount : public LinuxCalls, public testing::WithParamInterface<ZeroCount> {};

TEST_P(LinuxZeroCount, FailsTheWrite)
{
  script_.writes = GetParam().writes;
  script_.polls = GetParam().polls;
  EXPECT_FALSE(Write("hello"));
  EXPECT_EQ(script_.written, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Counts, LinuxZeroCount, testing::ValuesIn(ZeroCounts), CaseName{});

// A statement's bytes as the channel hands them to the sink.
struct WrittenStatement {
  const char* name;
  std::string bytes;
};

const WrittenStatement WrittenStatements[] = {
    {"line_end_alone", "\r\n"},
    {"prompt", "Marque = "},
    {"tax_line", "Taxe =  2.6000000000000000E+002\r\n"},
    {"full_buffer", std::string(254, 'b') + "\r\n"},
};

// How the device takes a statement of `size` bytes: in one call, as nearly
// always (the one call, in line), or a part at a time, after an interruption
// or after a wait (the rest handed over, out of line).
struct DeviceAnswers {
  const char* name;
  std::deque<Scripted> (*writes)(std::size_t size);
  std::deque<Scripted> polls;
};

const DeviceAnswers DeviceAnswerTable[] = {
    {"one_call", [](std::size_t size) { return std::deque<Scripted>{{static_cast<ssize_t>(size)}}; }, {}},
    {"rest_one_byte_a_call",
     [](std::size_t size) { return std::deque<Scripted>(size, Scripted{1}); },
     {}},
    {"rest_after_an_interruption",
     [](std::size_t size) {
       return std::deque<Scripted>{{static_cast<ssize_t>(size / 2)}, {-1, EINTR}, {static_cast<ssize_t>(size - size / 2)}};
     },
     {}},
    {"rest_after_a_wait",
     [](std::size_t size) { return std::deque<Scripted>{{-1, EAGAIN}, {static_cast<ssize_t>(size)}}; },
     {{1}}},
};

class LinuxWriteRoad : public LinuxCalls,
                       public testing::WithParamInterface<std::tuple<WrittenStatement, DeviceAnswers>> {
protected:
  // Scripts the device's answers to the statement, and returns them.
  std::deque<Scripted> Script()
  {
    const auto& [statement, answers] = GetParam();
    script_.writes = answers.writes(statement.bytes.size());
    script_.polls = answers.polls;
    return script_.writes;
  }
  // Each call was handed exactly the bytes not yet taken, all in the end.
  void ExpectEachCallHandedTheRest(const std::deque<Scripted>& calls)
  {
    const std::string& bytes = std::get<0>(GetParam()).bytes;
    ASSERT_EQ(script_.written.size(), calls.size());
    std::size_t taken = 0;
    for (std::size_t call = 0; call < calls.size(); ++call) {
      EXPECT_EQ(script_.written[call], bytes.substr(taken)) << "call " << call;
      taken += static_cast<std::size_t>(std::max<ssize_t>(calls[call].result, 0));
    }
    EXPECT_EQ(taken, bytes.size());
  }
};

// Whichever road the write takes, each call is handed exactly the bytes not
// yet taken, and the statement counts as written.
TEST_P(LinuxWriteRoad, HandsEachCallTheBytesNotYetTaken)
{
  const std::deque<Scripted> calls = Script();
  EXPECT_TRUE(Write(std::get<0>(GetParam()).bytes));
  ExpectEachCallHandedTheRest(calls);
}

// The output channel's common road makes the system call in place only
// while the table holds the programs' own write: with a stand-in there, the
// statement goes through it, by the same rule.
TEST_P(LinuxWriteRoad, TheChannelsStatementGoesThroughTheStandIn)
{
  const std::deque<Scripted> calls = Script();
  const std::string& bytes = std::get<0>(GetParam()).bytes;
  const bool endLine = bytes.ends_with(OutputChannel::LineEnd);
  const std::string_view text = std::string_view{bytes}.substr(0, bytes.size() - (endLine ? OutputChannel::LineEnd.size() : 0));
  StandardOutputSink sink{platform::codepage::Utf8};
  OutputChannel channel;
  channel.Open(sink);
  ASSERT_TRUE(channel.FitsStatement(text));
  long answer = platform::NoCallMade;
  EXPECT_TRUE(channel.WriteStatementAtOnce(text, endLine, answer) || channel.FinishStatement(text, endLine, answer));
  ExpectEachCallHandedTheRest(calls);
}

INSTANTIATE_TEST_SUITE_P(Roads, LinuxWriteRoad,
                         testing::Combine(testing::ValuesIn(WrittenStatements), testing::ValuesIn(DeviceAnswerTable)),
                         CaseName{});

TEST_F(LinuxCalls, TheDiagnosticTakesTheSameRoadOnStandardError)
{
  script_.writes = {{1}, {-1, EINTR}, {1}};
  platform::WriteDiagnostic(std::string_view{"ab"});
  EXPECT_EQ(script_.written, (Texts{"ab", "b", "b"}));
  EXPECT_EQ(script_.writeDescriptors, (std::vector<int>{2, 2, 2}));
  platform::WriteDiagnostic(std::string_view{}); // nothing to write: no call
}

TEST_F(LinuxCalls, AReadRetriesAnInterruptionAndWaitsWhenNotReady)
{
  script_.reads = {{-1, EINTR}, {-1, EAGAIN}, {3}};
  script_.polls = {{1}};
  StandardInputSource source;
  char buffer[8];
  const ReadOutcome outcome = source.Read(buffer);
  EXPECT_EQ(outcome.count, 3U);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(script_.pollEvents, std::vector<short>{POLLIN});
}

TEST_F(LinuxCalls, AFailedReadGivesTheConsoleCode)
{
  const struct {
    int error;
    std::uint16_t code;
  } cases[] = {
      {EPIPE, 0}, // the end of input
      {EBADF, inoutcode::InvalidFileHandle},
      {EACCES, inoutcode::AccessDenied},
      {EPERM, inoutcode::AccessDenied},
      {EISDIR, inoutcode::AccessDenied},
      {EIO, inoutcode::ReadFault},
      {EINVAL, inoutcode::ReadFault},
  };
  StandardInputSource source;
  char buffer[8];
  for (const auto& failure : cases) {
    script_.reads = {{-1, failure.error}};
    const ReadOutcome outcome = source.Read(buffer);
    EXPECT_EQ(outcome.count, 0U) << failure.error;
    EXPECT_EQ(outcome.error, failure.code) << failure.error;
  }
}

} // namespace

namespace {

// The process's set-up and the report's reserve, through the same table.
struct SetUpCalls {
  std::vector<std::pair<int, sighandler_t>> signals;
  std::vector<std::size_t> mapped;
  std::vector<int> mappedFlags;
  std::vector<std::pair<void*, std::size_t>> unmapped;
  // A mapping of more than this is refused, as under a limit.
  std::size_t mappable = SIZE_MAX;
};

SetUpCalls* setUp = nullptr;
alignas(64) char reserve[64]; // stands for the mapping

class LinuxSetUp : public testing::Test {
protected:
  LinuxSetUp() : saved_(platform::systemCalls)
  {
    setUp = &calls_;
    platform::systemCalls.signal = [](int signal, sighandler_t handler) {
      setUp->signals.emplace_back(signal, handler);
      return SIG_DFL;
    };
    platform::systemCalls.mmap = [](void* /*address*/, std::size_t size, int protection, int flags, int fd,
                                    off_t /*offset*/) -> void* {
      EXPECT_EQ(protection, PROT_READ | PROT_WRITE);
      EXPECT_EQ(fd, -1);
      setUp->mapped.push_back(size);
      setUp->mappedFlags.push_back(flags);
      return size <= setUp->mappable ? static_cast<void*>(reserve) : MAP_FAILED;
    };
    platform::systemCalls.munmap = [](void* address, std::size_t size) {
      setUp->unmapped.emplace_back(address, size);
      return 0;
    };
  }
  ~LinuxSetUp() override
  {
    platform::systemCalls = saved_;
    setUp = nullptr;
  }
  LinuxSetUp(const LinuxSetUp&) = delete;
  LinuxSetUp& operator=(const LinuxSetUp&) = delete;

  SetUpCalls calls_;

private:
  platform::SystemCalls saved_;
};

// A write to a pipe without a reader, or past the file-size limit, must fail
// with an error the console reports, not end the process by a signal.
TEST_F(LinuxSetUp, TheProcessIgnoresTheSignalsOfAFailedWrite)
{
  platform::PrepareProcess();
  EXPECT_EQ(calls_.signals,
            (std::vector<std::pair<int, sighandler_t>>{{SIGPIPE, SIG_IGN}, {SIGXFSZ, SIG_IGN}}));
}

// The reserve is address space that takes no memory, given back once.
TEST_F(LinuxSetUp, TheReportsReserveIsMappedThenGivenBackOnce)
{
  platform::ReserveReportSpace();
  ASSERT_EQ(calls_.mapped, std::vector<std::size_t>{platform::ReportSpaceSize});
  EXPECT_EQ(calls_.mappedFlags.front() & (MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE),
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE);
  platform::ReleaseReportSpace();
  platform::ReleaseReportSpace();
  EXPECT_EQ(calls_.unmapped, (std::vector<std::pair<void*, std::size_t>>{{reserve, platform::ReportSpaceSize}}));
}

// Under a limit that leaves less than the whole reserve, smaller parts are
// tried down to the report's need, and the part that was had is given back.
struct ReserveCase {
  const char* name;
  std::size_t mappable;
  std::vector<std::size_t> tried;
  std::size_t givenBack; // 0: nothing was had, nothing is given back
};

class ReserveUnderALimit : public LinuxSetUp, public testing::WithParamInterface<ReserveCase> {};

TEST_P(ReserveUnderALimit, TakesWhatCanBeHadDownToTheNeed)
{
  calls_.mappable = GetParam().mappable;
  platform::ReserveReportSpace();
  EXPECT_EQ(calls_.mapped, GetParam().tried);
  platform::ReleaseReportSpace();
  std::vector<std::pair<void*, std::size_t>> givenBack;
  if (GetParam().givenBack != 0) {
    givenBack.emplace_back(reserve, GetParam().givenBack);
  }
  EXPECT_EQ(calls_.unmapped, givenBack);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReserveUnderALimit,
    testing::Values(ReserveCase{"Whole", platform::ReportSpaceSize, {platform::ReportSpaceSize}, platform::ReportSpaceSize},
                    ReserveCase{"TheNeed", platform::ReportSpaceNeed, {platform::ReportSpaceSize, platform::ReportSpaceNeed}, platform::ReportSpaceNeed},
                    ReserveCase{"LessThanTheNeed", platform::ReportSpaceNeed - 1, {platform::ReportSpaceSize, platform::ReportSpaceNeed}, 0}),
    CaseName{});

} // namespace
