// Where the sources are, finding and reading the transcript cases, naming
// temporary files; see casefiles.h.
#include "support/casefiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::filesystem::path CasesRoot()
{
  return std::filesystem::path{SourceRoot()} / "tests" / "cases";
}

} // namespace

std::string SourceRoot()
{
  return SOURCE_ROOT;
}

// A file that cannot be opened gives an empty string, just as an empty file does; callers see no
// error.
std::string ReadBytes(const std::filesystem::path& path)
{
  std::ifstream file{path, std::ios::binary};
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> CasePrograms()
{
  std::vector<std::string> programs;
  for (const auto& directory : std::filesystem::directory_iterator{CasesRoot()}) {
    programs.push_back(directory.path().filename().string());
  }
  // Directory iteration has no specified order, so sorting keeps the list the same on every
  // machine.
  std::sort(programs.begin(), programs.end());
  return programs;
}

std::vector<std::filesystem::path> CaseBases(const std::string& program)
{
  std::vector<std::filesystem::path> bases;
  for (const auto& file : std::filesystem::directory_iterator{CasesRoot() / program}) {
    // Picking the .in file alone yields each case once, whatever companions stand beside it:
    // typical.in becomes typical, and typical.out is passed over.
    if (file.path().extension() == ".in") {
      bases.push_back(std::filesystem::path{file.path()}.replace_extension());
    }
  }
  std::sort(bases.begin(), bases.end());
  return bases;
}

std::filesystem::path CaseBase(const ProgramCase& tested)
{
  return CasesRoot() / tested.program / tested.transcript;
}

// Only builds the path and creates nothing. In process 4321 the name "writes-carsheet" ends as
// writes-carsheet-4321; the same name used twice in one process gives the same path.
std::string TemporaryPath(const std::string& name)
{
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}
