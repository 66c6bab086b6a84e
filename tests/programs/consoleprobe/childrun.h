// Running a program from a test build and ending with its exit status.
#pragma once

#include <string>
#include <windows.h>

// Runs `program` (a path) with `startup`, handing it the inheritable handles
// when `inheritHandles`; waits for its end and returns its exit status, or
// 1 when it could not be started.
inline int RunToItsEnd(const wchar_t* program, STARTUPINFOW& startup, bool inheritHandles)
{
  std::wstring command = L"\"" + std::wstring{program} + L"\"";
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, inheritHandles ? TRUE : FALSE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
    return 1;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
