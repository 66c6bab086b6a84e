// consolecp INPUT OUTPUT PROGRAM: sets the console's input and output code
// pages (as chcp does), runs PROGRAM on the same console and ends with its
// exit status; 1 when the code pages cannot be set or PROGRAM not started.
#include "childrun.h"

#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
  if (argc != 4 || ::SetConsoleCP(static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10))) == 0 ||
      ::SetConsoleOutputCP(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10))) == 0) {
    return 1;
  }
  STARTUPINFOW startup{};
  return RunToItsEnd(argv[3], startup, false);
}
