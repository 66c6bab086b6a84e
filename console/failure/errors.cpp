// Error objects and the table of console error messages.
#include "failure/errors.h"

EInOutError::EInOutError(std::uint16_t code) : Exception(InOutMessage(code)) {}

namespace {

// Made at start-up, not on first use: a function's static would register its
// destruction then, and on Windows that registration allocates.
constinit const EOutOfMemory sharedOutOfMemory;

} // namespace

const EOutOfMemory& SharedOutOfMemory()
{
  return sharedOutOfMemory;
}

std::string_view InOutMessage(std::uint16_t code)
{
  switch (code) {
  case 2: return "File not found";
  case 3: return "Invalid filename";
  case 4: return "Too many open files";
  case 5: return "Access denied";
  case 6: return "Invalid file handle";
  case 15: return "Invalid drive specified";
  case 30: return "Read fault";
  case 100: return "Read past end of file";
  case 101: return "Disk Full";
  case 102: return "File not assigned";
  case 103: return "File not open";
  case 104: return "File not open for input";
  case 105: return "File not open for output";
  case 106: return "Invalid input";
  default: return "Input/output error";
  }
}
