// The running executable's file on Linux: /proc/self/exe, the kernel's own
// link to the image whatever has become of its name; without /proc, the path
// the program was started by (AT_EXECFN), accepted only when its build id is
// that of the running image.
//
// The descriptor is kept above the standard three: a parent that closed
// standard input must see its reads fail, not read the executable.
#include "imagefile.h"

#include "buildid.h"
#include "startedas.h"

#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {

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

} // namespace

ImageFile OpenRunningImage() noexcept
{
  constexpr const char* KernelLink = "/proc/self/exe";
  if (const int descriptor = OpenAboveStandardStreams(KernelLink); descriptor >= 0) {
    return {descriptor, KernelLink};
  }
  const char* startedAs = StartedAsPath();
  if (startedAs == nullptr) {
    return {};
  }
  const int descriptor = OpenAboveStandardStreams(startedAs);
  if (descriptor < 0) {
    return {};
  }
  if (!HasRunningBuildId(descriptor)) {
    ::close(descriptor);
    return {};
  }
  return {descriptor, startedAs};
}

} // namespace console
