// The programs' commands, put together from what the test build defines:
// PROGRAMS_DIR, PROGRAM_SUFFIX, PROGRAM_PLATFORM, PROGRAM_LAUNCHER (one word
// per line) and LAUNCHER_LIMIT_OPTION.
#include "support/programcommand.h"

#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/resource.h>

namespace {

// The test build gives the launcher's words one per line.
std::vector<std::string> LauncherWords()
{
  std::vector<std::string> words;
  std::istringstream lines{PROGRAM_LAUNCHER};
  // Each line becomes one argument exactly as it stands, blanks included, so an option and its
  // value need a line each. An empty text gives no words, and the command then starts with the
  // program itself.
  for (std::string word; std::getline(lines, word);) {
    words.push_back(word);
  }
  return words;
}

} // namespace

Platform ProgramsPlatform()
{
  return PROGRAM_PLATFORM;
}

std::string ProgramPath(const std::string& name)
{
  return std::string{PROGRAMS_DIR} + "/" + name + PROGRAM_SUFFIX;
}

std::vector<std::string> ProgramCommand(const std::string& name)
{
  std::vector<std::string> command = LauncherWords();
  command.push_back(ProgramPath(name));
  return command;
}

bool LauncherKeepsMemory()
{
  return !std::string_view{LAUNCHER_LIMIT_OPTION}.empty();
}

std::vector<std::string> ProgramCommandWithin(const std::string& name, std::size_t bytes, ProcessOptions& options,
                                              MemoryLimit limit)
{
  // An empty option means that the launcher takes no memory size, so the kernel's limit is set in
  // the child instead.
  const std::string option = LAUNCHER_LIMIT_OPTION;
  if (option.empty()) {
    const int resource = limit == MemoryLimit::Data ? RLIMIT_DATA : RLIMIT_AS;
    // Captured by value, since the function outlives this call inside `options`; it replaces any
    // `prepareChild` set there before.
    options.prepareChild = [bytes, resource] {
      const rlimit size{bytes, bytes};
      ::setrlimit(resource, &size);
    };
    return ProgramCommand(name);
  }
  // Checked before the command is built; `options` is left untouched on this path.
  if (limit == MemoryLimit::Data) {
    throw std::invalid_argument("the launcher confines the address space only");
  }
  std::vector<std::string> command = LauncherWords();
  // The option and its size are two words, placed before the path so that the launcher reads them
  // and not the program: 1048576 bytes gives option, "1048576", path.
  command.insert(command.end(), {option, std::to_string(bytes), ProgramPath(name)});
  return command;
}
