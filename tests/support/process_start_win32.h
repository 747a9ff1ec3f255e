// Windows: CreateProcessA/W for the tests, with one retry for the one start
// failure Wine has without a fault of the program's: error 1359
// (ERROR_INTERNAL_ERROR), the new process gone before it ran. The retry is
// announced on the error stream with the program's name, so a run's log
// shows each one; any other failure, or a second 1359, is the caller's.
#pragma once

#include <windows.h>

#include <string>

BOOL startProcessA(const char* program, char* commandLine, BOOL inherit, DWORD flags,
                   const char* folder, STARTUPINFOA* startup, PROCESS_INFORMATION* process);
BOOL startProcessW(const wchar_t* program, wchar_t* commandLine, BOOL inherit, DWORD flags,
                   const wchar_t* folder, STARTUPINFOW* startup, PROCESS_INFORMATION* process,
                   const std::string& name);

// Whether a failed start is Wine's (error 1359), worth one more try; says so.
bool wineFailedToStart(DWORD error, const std::string& name);
