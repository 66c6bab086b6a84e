// The lookup where no debug information can be read at run time (Windows:
// the toolchain's debug information is DWARF, which the platform's own
// facilities do not read): every back-trace line shows its address alone.
#include "failure/symbols.h"

FrameDescription DescribeAddress(CodeAddress address, std::span<char> /*nameBuffer*/)
{
  FrameDescription frame;
  frame.address = address;
  return frame;
}
