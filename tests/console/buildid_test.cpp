// Which file is the build of the running executable (the test program here):
// its own file and a copy of it are; a copy with one byte of its build id
// changed, of the same size and the same contents but for that byte, is not,
// nor a file of the same size that is not an ELF file.
#include "failure/buildid.h"
#include "support/casefiles.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace console;

namespace {

// Where the bytes of the GNU build id note's descriptor are in an ELF
// file's contents: after the note's header (name size 4, type 3) and "GNU".
struct BuildIdBytes {
  std::size_t at = std::string::npos;
  std::size_t size = 0;
};

BuildIdBytes FindBuildId(const std::string& file)
{
  Elf64_Nhdr header{};
  header.n_namesz = 4;
  header.n_type = NT_GNU_BUILD_ID;
  for (std::size_t at = file.find("GNU", 0, 4); at != std::string::npos; at = file.find("GNU", at + 1, 4)) {
    if (at < sizeof header) {
      continue;
    }
    Elf64_Nhdr found{};
    file.copy(reinterpret_cast<char*>(&found), sizeof found, at - sizeof found);
    if (found.n_namesz == header.n_namesz && found.n_type == header.n_type && found.n_descsz > 0) {
      return {at + 4, found.n_descsz};
    }
  }
  return {};
}

struct FileCase {
  const char* name;
  std::function<void(std::string& contents)> change;
  bool isRunningBuild;
};

const FileCase FileCases[] = {
    {"a_copy", [](std::string&) {}, true},
    {"a_copy_with_one_build_id_byte_changed",
     [](std::string& contents) {
       const BuildIdBytes id = FindBuildId(contents);
       ASSERT_NE(id.at, std::string::npos);
       contents[id.at] = static_cast<char>(contents[id.at] ^ 0x01);
     },
     false},
    {"a_copy_with_the_last_build_id_byte_changed",
     [](std::string& contents) {
       const BuildIdBytes id = FindBuildId(contents);
       ASSERT_NE(id.at, std::string::npos);
       const std::size_t last = id.at + id.size - 1;
       contents[last] = static_cast<char>(contents[last] ^ 0x80);
     },
     false},
    {"as_many_bytes_not_elf", [](std::string& contents) { contents.assign(contents.size(), 'x'); }, false},
};

class RunningBuildId : public ::testing::TestWithParam<FileCase> {};

TEST_P(RunningBuildId, TellsTheRunningBuildFromAnother)
{
  std::string contents = ReadBytes("/proc/self/exe");
  ASSERT_FALSE(contents.empty());
  GetParam().change(contents);
  const std::string path = TemporaryPath(std::string{"build-id-"} + GetParam().name);
  {
    std::ofstream file{path, std::ios::binary};
    file << contents;
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::filesystem::remove(path);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(HasRunningBuildId(descriptor), GetParam().isRunningBuild);
  ::close(descriptor);
}

INSTANTIATE_TEST_SUITE_P(Files, RunningBuildId, ::testing::ValuesIn(FileCases), CaseName{});

TEST(RunningBuildId, TheRunningFileIsTheRunningBuild)
{
  const int descriptor = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_TRUE(HasRunningBuildId(descriptor));
  ::close(descriptor);
}

} // namespace
