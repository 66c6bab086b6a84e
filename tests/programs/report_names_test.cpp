// The report names a routine only from the debug information of the code
// that runs, and keeps its names wherever the program can still run: when
// the program's files are renamed or replaced by another build while it
// runs, when its path is long, when its source map is missing or another
// build's, with no /proc and with no descriptor to spare (and, among the
// memory limits, with little stack: memory_limit_test.cpp). Each run is
// carsheet's malformed age; its report must name the routines and lines of
// the case, or, where nothing can be read, give the same addresses bare,
// never another routine's name.
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/descriptor.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/personality.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path MalformedAge = fs::path{SourceRoot()} / "tests/cases/carsheet/malformed_age";

void ExpectMalformedAgeReport(const ProcessResult& result)
{
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 217);
  EXPECT_EQ(MatchReport(ReadBytes(MalformedAge.string() + ".err"), result.err), "") << result.err;
}

// The files a program is made of on its platform: the executable, or in
// WebAssembly the script, the module and its source map.
std::vector<std::string> FilesOf(const std::string& name)
{
  const std::string program = fs::path{ProgramPath(name)}.filename().string();
  if (ProgramsPlatform() != Platform::WebAssembly) {
    return {program};
  }
  return {program, name + ".wasm", name + ".wasm.map"};
}

// A copy of carsheet's files in a directory of this test's own, removed
// with it, and the command that runs the copy.
class ProgramCopy {
public:
  explicit ProgramCopy(const fs::path& directory) : directory_(directory)
  {
    fs::create_directories(directory_);
    CopyProgram("carsheet");
  }
  ~ProgramCopy() { fs::remove_all(directory_); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  // Copies the files of `name`, built beside carsheet, over carsheet's.
  void CopyProgram(const std::string& name) const
  {
    const std::vector<std::string> from = FilesOf(name);
    const std::vector<std::string> to = FilesOf("carsheet");
    const fs::path built = fs::path{ProgramPath(name)}.parent_path();
    for (std::size_t i = 0; i < from.size(); ++i) {
      fs::copy_file(built / from[i], directory_ / to[i], fs::copy_options::overwrite_existing);
    }
  }
  void RenameFiles() const
  {
    for (const std::string& file : FilesOf("carsheet")) {
      fs::rename(directory_ / file, directory_ / ("moved-" + file));
    }
  }
  fs::path File(const std::string& name) const { return directory_ / name; }
  std::vector<std::string> Command() const
  {
    std::vector<std::string> command = ProgramCommand("carsheet");
    command.back() = (directory_ / FilesOf("carsheet").front()).string();
    return command;
  }

private:
  fs::path directory_;
};

// Runs `command` on the malformed age, making `change` once the program waits
// at its first prompt: start-up is over, and its files may change under it.
ProcessResult RunChangedAtFirstPrompt(const std::vector<std::string>& command, const std::function<void()>& change)
{
  StreamEnds input = OpenPipe(Direction::ToProgram);
  StreamEnds output = OpenPipe(Direction::FromProgram);
  StreamEnds error = OpenPipe(Direction::FromProgram);
  ProcessResult result;
  ChildProcess child{command, {input.program.Get(), output.program.Get(), error.program.Get()}};
  input.program.Close();
  output.program.Close();
  error.program.Close();
  constexpr auto Limit = std::chrono::seconds{20};
  while (!result.out.ends_with("Marque = ") && ReadOnce(output.test.Get(), result.out, 4096, Limit)) {
  }
  change();
  const std::string answers = ReadBytes(MalformedAge.string() + ".in");
  EXPECT_EQ(::write(input.test.Get(), answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  input.test.Close();
  while (ReadOnce(error.test.Get(), result.err, 4096, Limit)) {
  }
  while (ReadOnce(output.test.Get(), result.out, 4096, Limit)) {
  }
  child.WaitForEnd(result);
  return result;
}

// What happens to the program's files while it runs.
struct FileChange {
  const char* name;
  bool webAssemblyOnly;
  std::function<void(const ProgramCopy&)> apply;
};

class ReportWhenFilesChange : public ::testing::TestWithParam<FileChange> {};

TEST_P(ReportWhenFilesChange, NamesTheRoutinesOfTheRunningCode)
{
  const FileChange& change = GetParam();
  if (change.webAssemblyOnly && ProgramsPlatform() != Platform::WebAssembly) {
    GTEST_SKIP() << "only a WebAssembly program has a source map";
  }
  const ProgramCopy copy{TemporaryPath(std::string{"report-names-"} + change.name)};
  ExpectMalformedAgeReport(RunChangedAtFirstPrompt(copy.Command(), [&] { change.apply(copy); }));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReportWhenFilesChange,
    ::testing::Values(FileChange{"Renamed", false, [](const ProgramCopy& copy) { copy.RenameFiles(); }},
                      // An update or a rebuild in the same folder: another build at the old name.
                      FileChange{"RenamedAndReplaced", false,
                                 [](const ProgramCopy& copy) {
                                   copy.RenameFiles();
                                   copy.CopyProgram("carfleet");
                                 }},
                      FileChange{"MapMissing", true,
                                 [](const ProgramCopy& copy) { fs::remove(copy.File("carsheet.wasm.map")); }},
                      FileChange{"MapOfAnotherBuild", true,
                                 [](const ProgramCopy& copy) {
                                   const fs::path built = fs::path{ProgramPath("carfleet")}.parent_path();
                                   fs::copy_file(built / "carfleet.wasm.map", copy.File("carsheet.wasm.map"),
                                                 fs::copy_options::overwrite_existing);
                                 }}),
    CaseName{});

// A path longer than Windows' classic limit of 260 characters, and than four
// times that.
TEST(ReportNames, NamesTheRoutinesOfAProgramOnALongPath)
{
  if (ProgramsPlatform() != Platform::Windows) {
    GTEST_SKIP() << "only Windows limits the length of a path";
  }
  fs::path directory = TemporaryPath("report-names-long");
  const fs::path top = directory;
  while (directory.string().size() < 1200) {
    directory /= std::string(200, 'v');
  }
  const ProgramCopy copy{directory};
  ExpectMalformedAgeReport(RunProcess(copy.Command(), ReadBytes(MalformedAge.string() + ".in")));
  fs::remove_all(top);
}

// The report with its routine names, files and lines taken out: the
// addresses alone, in their order.
std::string Bare(const std::string& report)
{
  std::string bare;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = report.substr(start, end - start);
    if (line.starts_with("  $")) {
      line.resize(std::min<std::size_t>(line.size(), 19));
    }
    bare += line + "\r\n";
  }
  return bare;
}

// The same addresses from run to run: no random placement of the program.
void FixedAddresses()
{
  ::personality(ADDR_NO_RANDOMIZE);
}

bool CanHideProc()
{
  return RunProcess({"/bin/sh", "-c", "exec unshare --map-root-user --mount true"}, "").status == 0;
}

// The program's own environment, not the launcher's: these are cases of the
// Linux programs run directly.
bool RunsDirectly()
{
  return ProgramsPlatform() == Platform::Linux && !LauncherKeepsMemory();
}

// No /proc (a file system mounted over it): the program finds its file by the
// path it was started by.
TEST(ReportNames, NamesTheRoutinesWithoutProc)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  if (!CanHideProc()) {
    GTEST_SKIP() << "no mount namespace can be made here (unshare refused)";
  }
  const std::vector<std::string> command{
      "/bin/sh", "-c",
      "exec unshare --map-root-user --mount /bin/sh -c 'mount -t tmpfs none /proc && exec \"$0\"' \"$0\"",
      ProgramPath("carsheet")};
  ExpectMalformedAgeReport(RunProcess(command, ReadBytes(MalformedAge.string() + ".in")));
}

// No descriptor to spare from the start: nothing can be read, and the report
// gives the addresses of a normal report, bare, in the same order.
TEST(ReportNames, GivesTheAddressesBareWithNoDescriptorToSpare)
{
  if (!RunsDirectly()) {
    GTEST_SKIP() << "a case of the Linux programs run directly";
  }
  const std::string input = ReadBytes(MalformedAge.string() + ".in");
  ProcessOptions plain;
  plain.prepareChild = FixedAddresses;
  const ProcessResult named = RunProcess(ProgramCommand("carsheet"), input, plain);
  ExpectMalformedAgeReport(named);
  ProcessOptions limited;
  limited.prepareChild = [] {
    FixedAddresses();
    const rlimit three{3, 3};
    ::setrlimit(RLIMIT_NOFILE, &three);
  };
  const ProcessResult bare = RunProcess(ProgramCommand("carsheet"), input, limited);
  ASSERT_FALSE(bare.timedOut);
  EXPECT_EQ(bare.status, 217);
  EXPECT_EQ(bare.err, Bare(named.err));
}

} // namespace
