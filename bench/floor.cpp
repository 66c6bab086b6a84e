// The floor of the fleet measurement: performs exactly the reads and writes
// that a recorded run of carfleet performed, with the recorded bytes, and no
// other work. Its time is what the dialogue's system calls cost alone.
//
// Usage: fleet_floor SCRIPT < input > output, where SCRIPT was written by the
// syscall recorder: a sequence of 'R' and a 4-byte size, or 'W', a 4-byte
// length and that many bytes.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
  if (argc != 2) {
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    return 2;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  const auto* script = static_cast<const unsigned char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0));
  if (script == MAP_FAILED) {
    return 2;
  }
  char buffer[256];
  for (std::size_t at = 0; at < size;) {
    const unsigned char op = script[at];
    std::uint32_t length = 0;
    std::memcpy(&length, script + at + 1, sizeof length);
    at += 5;
    if (op == 'R') {
      static_cast<void>(::read(0, buffer, length));
    } else {
      static_cast<void>(::write(1, script + at, length));
      at += length;
    }
  }
  return 0;
}
