// The build id of the running executable, from its program headers in
// memory, and that of a file, from its program headers read with pread(2).
// Fixed buffers: nothing is allocated.
#include "buildid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <link.h>
#include <span>
#include <unistd.h>

namespace console {

namespace {

// The note section of the executables is a few dozen bytes; a bigger one is
// not looked into.
constexpr std::size_t MaxNotes = 1024;
constexpr std::size_t MaxHeaders = 64;

struct BuildId {
  std::array<unsigned char, 64> bytes{};
  std::size_t size = 0;

  bool operator==(const BuildId& other) const
  {
    return size == other.size && std::equal(bytes.begin(), bytes.begin() + size, other.bytes.begin());
  }
};

constexpr std::size_t Aligned(std::size_t size)
{
  return (size + 3) & ~std::size_t{3};
}

// The GNU build id among the notes `notes` (a note segment's contents).
BuildId FindBuildId(std::span<const unsigned char> notes)
{
  constexpr char Owner[] = "GNU";
  while (notes.size() >= sizeof(ElfW(Nhdr))) {
    ElfW(Nhdr) header;
    std::memcpy(&header, notes.data(), sizeof header);
    notes = notes.subspan(sizeof header);
    const std::size_t nameSize = Aligned(header.n_namesz);
    const std::size_t descriptionSize = Aligned(header.n_descsz);
    if (nameSize > notes.size() || descriptionSize > notes.size() - nameSize) {
      break;
    }
    if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == sizeof Owner &&
        std::memcmp(notes.data(), Owner, sizeof Owner) == 0) {
      BuildId id;
      id.size = std::min<std::size_t>(header.n_descsz, id.bytes.size());
      std::copy_n(notes.subspan(nameSize).begin(), id.size, id.bytes.begin());
      return id;
    }
    notes = notes.subspan(nameSize + descriptionSize);
  }
  return {};
}

// The first object dl_iterate_phdr reports is the executable itself.
int ExecutableBuildId(dl_phdr_info* info, std::size_t /*size*/, void* data)
{
  auto& id = *static_cast<BuildId*>(data);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum && id.size == 0; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type == PT_NOTE) {
      // The image's load address plus the segment's: where the notes are in memory.
      const auto* notes = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr); // NOLINT(performance-no-int-to-ptr)
      id = FindBuildId({notes, header.p_memsz});
    }
  }
  return 1;
}

bool ReadAt(int descriptor, void* into, std::size_t size, off_t offset)
{
  return ::pread(descriptor, into, size, offset) == static_cast<ssize_t>(size);
}

BuildId FileBuildId(int descriptor)
{
  ElfW(Ehdr) file;
  if (!ReadAt(descriptor, &file, sizeof file, 0) || std::memcmp(file.e_ident, ELFMAG, SELFMAG) != 0 ||
      file.e_phentsize != sizeof(ElfW(Phdr)) || file.e_phnum > MaxHeaders) {
    return {};
  }
  std::array<ElfW(Phdr), MaxHeaders> headers;
  if (!ReadAt(descriptor, headers.data(), file.e_phnum * sizeof(ElfW(Phdr)), static_cast<off_t>(file.e_phoff))) {
    return {};
  }
  for (const ElfW(Phdr) & header : std::span{headers.data(), file.e_phnum}) {
    std::array<unsigned char, MaxNotes> notes;
    if (header.p_type != PT_NOTE || header.p_filesz > notes.size() ||
        !ReadAt(descriptor, notes.data(), header.p_filesz, static_cast<off_t>(header.p_offset))) {
      continue;
    }
    if (const BuildId id = FindBuildId({notes.data(), header.p_filesz}); id.size != 0) {
      return id;
    }
  }
  return {};
}

} // namespace

bool HasRunningBuildId(int descriptor) noexcept
{
  BuildId running;
  ::dl_iterate_phdr(ExecutableBuildId, &running);
  return running.size != 0 && FileBuildId(descriptor) == running;
}

} // namespace console
