// The running executable's file on Linux: /proc/self/exe, the kernel's own
// link to the image whatever has become of its name; else (no /proc, or a
// /proc that is not the kernel's) the path the program was started by
// (AT_EXECFN). Each is accepted only when its build id is that of the
// running image: a file system mounted over /proc may hold any link.
//
// At start-up the descriptor is kept above the standard three: a parent that
// closed standard input must see its reads fail, not read the executable.
// At the report the run is over: when no descriptor is free, standard input
// is given up for the image.
#include "imagefile.h"

#include "buildid.h"
#include "startedas.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {

constexpr const char* KernelLink = "/proc/self/exe";

int OpenAboveStandardStreams(const char* path) noexcept
{
  const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0 || descriptor > STDERR_FILENO) {
    return descriptor;
  }
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(descriptor);
  return moved;
}

// At the report, anywhere; when the table is full, in standard input's place.
int OpenInAnyPlace(const char* path) noexcept
{
  const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0 || (errno != EMFILE && errno != ENFILE)) {
    return descriptor;
  }
  ::close(STDIN_FILENO);
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

// The first of the executable's places whose file, opened by `openFile`, is
// of the running build.
ImageFile OpenOwnBuild(int (*openFile)(const char*) noexcept) noexcept
{
  const std::array<const char*, 2> places{KernelLink, StartedAsPath()};
  for (const char* path : places) {
    if (path == nullptr) {
      continue;
    }
    const int descriptor = openFile(path);
    if (descriptor < 0) {
      continue;
    }
    if (HasRunningBuildId(descriptor)) {
      return {descriptor, path};
    }
    ::close(descriptor);
  }
  return {};
}

} // namespace

ImageFile OpenRunningImage() noexcept
{
  return OpenOwnBuild(OpenAboveStandardStreams);
}

ImageFile OpenRunningImageForReport() noexcept
{
  return OpenOwnBuild(OpenInAnyPlace);
}

} // namespace console
