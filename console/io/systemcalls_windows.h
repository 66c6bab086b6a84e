// The system calls of the Windows platform layer, made through one table so
// that a test can stand in for them (io/platform_windows.cpp makes every call
// of the system through it; the programs' table holds functions that call
// the system's own). The report's reserve is a block of the C heap.
//
// A test replaces an entry with a scripted twin and puts the table back when
// it is done: then a console read (a character split between two reads, a
// Ctrl-Z at its start), a short count on a console and the flags of a code
// page conversion can be tried one by one, without a console.
#pragma once

#include <windows.h>

namespace console::platform {

// Each entry has the type of the system's function it stands for.
struct SystemCalls {
  decltype(&::GetStdHandle) GetStdHandle;
  decltype(&::GetConsoleMode) GetConsoleMode;
  decltype(&::ReadFile) ReadFile;
  decltype(&::ReadConsoleW) ReadConsoleW;
  decltype(&::WriteFile) WriteFile;
  decltype(&::GetLastError) GetLastError;
  decltype(&::GetConsoleCP) GetConsoleCP;
  decltype(&::GetConsoleOutputCP) GetConsoleOutputCP;
  decltype(&::GetACP) GetACP;
  decltype(&::MultiByteToWideChar) MultiByteToWideChar;
  decltype(&::WideCharToMultiByte) WideCharToMultiByte;
  // The process's set-up and end.
  decltype(&::SetErrorMode) SetErrorMode;
  // (The system's ExitProcess does not return; a stand-in may.)
  void(WINAPI* ExitProcess)(UINT status);
};

extern SystemCalls systemCalls;

} // namespace console::platform
