// Error objects and the table of console error messages.
#include "failure/errors.h"

#include "codes/runtimecodes.h"

namespace console {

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
  case inoutcode::FileNotFound: return "File not found";
  case inoutcode::InvalidFilename: return "Invalid filename";
  case inoutcode::TooManyOpenFiles: return "Too many open files";
  case inoutcode::AccessDenied: return "Access denied";
  case inoutcode::InvalidFileHandle: return "Invalid file handle";
  case inoutcode::InvalidDrive: return "Invalid drive specified";
  case inoutcode::ReadFault: return "Read fault";
  case inoutcode::ReadPastEnd: return "Read past end of file";
  case inoutcode::DiskFull: return "Disk Full";
  case inoutcode::FileNotAssigned: return "File not assigned";
  case inoutcode::FileNotOpen: return "File not open";
  case inoutcode::FileNotOpenForInput: return "File not open for input";
  case inoutcode::FileNotOpenForOutput: return "File not open for output";
  case inoutcode::InvalidInput: return "Invalid input";
  default: return "Input/output error";
  }
}

} // namespace console
