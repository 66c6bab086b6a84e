// The report names a routine only from the debug information of the code
// that runs, and keeps its names wherever the program can still run: when
// the program's files are renamed or replaced by another build while it
// runs, when its path is long, when its source map is missing or another
// build's, when its debug strings are damaged (and where the process is
// narrowly confined: report_limits_test.cpp).
// Each run is carsheet's malformed age; its report must name the routines and
// lines of the case (from damaged strings, give the addresses alone), never
// another routine's name.
#include "support/barereport.h"
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/descriptor.h"
#include "support/executablesections.h"
#include "support/malformedage.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
  const std::string answers = MalformedAgeInput();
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

// A copy of carsheet whose debug string section is overwritten with other
// bytes, its code and build id unchanged: the names read from it are no
// names, and their frames give their addresses alone. Every line is that
// of a normal report, as it is or bare.
TEST(ReportNames, NamesNothingFromADamagedStringSection)
{
  if (ProgramsPlatform() == Platform::WebAssembly) {
    GTEST_SKIP() << "a WebAssembly module's names come from its name section";
  }
  const ProgramCopy copy{TemporaryPath("report-names-damaged")};
  const fs::path program = copy.File(FilesOf("carsheet").front());
  DamageSection(program, ".debug_str");
  ProcessOptions options;
  options.prepareChild = FixedAddresses;
  const ProcessResult named = RunProcess(ProgramCommand("carsheet"), MalformedAgeInput(), options);
  ExpectMalformedAgeReport(named);
  const ProcessResult damaged = RunProcess(copy.Command(), MalformedAgeInput(), options);
  ASSERT_FALSE(damaged.timedOut);
  EXPECT_EQ(damaged.status, 217);
  EXPECT_EQ(NamedOrBareMismatch(named.err, damaged.err), "") << damaged.err;
}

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
  ExpectMalformedAgeReport(RunProcess(copy.Command(), MalformedAgeInput()));
  fs::remove_all(top);
}

} // namespace
