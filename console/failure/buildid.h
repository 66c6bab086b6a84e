// Whether an ELF file is the build of the running executable: the same GNU
// build id (the note the linker computes from the linked contents) in the
// file and in the image in memory. A file without one, or that cannot be
// read, is not.
#pragma once

namespace console {

bool HasRunningBuildId(int descriptor) noexcept;

} // namespace console
