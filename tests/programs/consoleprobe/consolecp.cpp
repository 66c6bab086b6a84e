// consolecp INPUT OUTPUT PROGRAM: sets the console's input and output code
// pages (as chcp does), runs PROGRAM on the same console and ends with its
// exit status; 1 when the code pages cannot be set or PROGRAM not started.
#include <cwchar>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
  if (argc != 4 || ::SetConsoleCP(static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10))) == 0 ||
      ::SetConsoleOutputCP(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10))) == 0) {
    return 1;
  }
  std::wstring command = L"\"" + std::wstring{argv[3]} + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) == 0) {
    return 1;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
