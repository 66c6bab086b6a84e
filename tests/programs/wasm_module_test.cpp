// The WebAssembly report believes only what the module that runs tells of
// itself. Each case is carsheet's malformed age, run by node from a copy of
// carsheet whose module has been changed: a line table of another program,
// an optimiser's rewrite (wasm-opt --strip-debug, which keeps the line table
// but re-encodes the code and drops the names), no name section, no line
// table. None may name a routine, a file or a line; where the module still
// tells the system's own code from the console's (by a line table of its
// code, or by its names), the report's first address stays the failing
// statement's, and its addresses are those of the unchanged program's
// report, bare.
#include "support/barereport.h"
#include "support/casefiles.h"
#include "support/casename.h"
#include "support/malformedage.h"
#include "support/processrun.h"
#include "support/programcommand.h"
#include "support/reportpattern.h"
#include "support/wasmsections.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* LineTable = "vehicules.lines";

std::string BuiltModule(const std::string& program)
{
  return ReadBytes(fs::path{ProgramPath(program)}.parent_path() / (program + ".wasm"));
}

// What is done to carsheet's module (the path of the copy's module).
struct ModuleChange {
  const char* name;
  std::function<void(const fs::path&)> apply;
  // Whether the module still tells the system's own code from the console's.
  bool tellsOwnCode;
};

void WriteModule(const fs::path& path, const std::string& module)
{
  std::ofstream{path, std::ios::binary | std::ios::trunc} << module;
}

class ChangedModule : public ::testing::TestWithParam<ModuleChange> {};

TEST_P(ChangedModule, GivesAddressesOnly)
{
  if (ProgramsPlatform() != Platform::WebAssembly) {
    GTEST_SKIP() << "a case of the WebAssembly programs";
  }
  const ModuleChange& change = GetParam();
  const fs::path directory = TemporaryPath(std::string{"wasm-module-"} + change.name);
  fs::create_directories(directory);
  const fs::path built = fs::path{ProgramPath("carsheet")}.parent_path();
  for (const char* file : {"carsheet.js", "carsheet.wasm"}) {
    fs::copy_file(built / file, directory / file, fs::copy_options::overwrite_existing);
  }
  change.apply(directory / "carsheet.wasm");
  std::vector<std::string> command = ProgramCommand("carsheet");
  command.back() = (directory / "carsheet.js").string();

  const std::string input = MalformedAgeInput();
  const ProcessResult unchanged = RunProcess(ProgramCommand("carsheet"), input);
  ExpectMalformedAgeReport(unchanged);
  const ProcessResult changed = RunProcess(command, input);
  fs::remove_all(directory);
  ASSERT_FALSE(changed.timedOut);
  EXPECT_EQ(changed.status, 217);
  EXPECT_EQ(MatchReport(ReportPattern("EInOutError: Invalid input", "{more}"), changed.err), "") << changed.err;
  if (change.tellsOwnCode) {
    EXPECT_EQ(changed.err, BareReport(unchanged.err));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedModule,
    ::testing::Values(ModuleChange{"LineTableOfAnotherProgram",
                                   [](const fs::path& module) {
                                     const std::string other = CustomSectionContents(BuiltModule("carfleet"), LineTable);
                                     ASSERT_FALSE(other.empty());
                                     WriteModule(module, WithCustomSection(WithoutCustomSection(ReadBytes(module), LineTable),
                                                                           LineTable, other));
                                   },
                                   true},
                      ModuleChange{"RewrittenByTheOptimiser",
                                   [](const fs::path& module) {
                                     const ProcessResult optimiser =
                                         RunProcess({WASM_OPT, "--strip-debug", module.string(), "-o", module.string()}, "");
                                     ASSERT_EQ(optimiser.status, 0) << optimiser.err;
                                     ASSERT_FALSE(CustomSectionContents(ReadBytes(module), LineTable).empty());
                                   },
                                   false},
                      ModuleChange{"NameSectionRemoved",
                                   [](const fs::path& module) {
                                     WriteModule(module, WithoutCustomSection(ReadBytes(module), "name"));
                                   },
                                   true},
                      ModuleChange{"LineTableRemoved",
                                   [](const fs::path& module) {
                                     WriteModule(module, WithoutCustomSection(ReadBytes(module), LineTable));
                                   },
                                   true}),
    CaseName{});

} // namespace
