// The run-time error codes of the console: what a failed step leaves in the
// pending code. The platform layers map their systems' errors onto them, the
// message table gives each its text, and the tests name them; nothing can
// fail here.
#pragma once

#include <cstdint>

namespace console {

namespace inoutcode {
enum Code : std::uint16_t {
  FileNotFound = 2,
  InvalidFilename = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,      // a failed read: access refused, a directory included
  InvalidFileHandle = 6, // a failed read: no such descriptor or handle
  InvalidDrive = 15,
  ReadFault = 30, // a failed read, for any other reason
  ReadPastEnd = 100,
  DiskFull = 101, // a failed write, or one that took fewer bytes than it was handed
  FileNotAssigned = 102,
  FileNotOpen = 103,
  FileNotOpenForInput = 104,
  FileNotOpenForOutput = 105,
  InvalidInput = 106, // a malformed integer entry
  OutOfMemory = 203,  // an allocation that cannot be served
};
} // namespace inoutcode

} // namespace console
