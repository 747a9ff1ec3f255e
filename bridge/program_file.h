// Which file a start line runs, found the way the platform finds it.
#pragma once

#include <windows.h>

// Writes to file (capacity bytes) the full path of the executable file that
// WinExec runs for the start line that begins with program (a zero-terminated
// text, as startDictionary lays it out): the program name taken from the line
// as the platform takes it, ".exe" added to a name without an extension and
// searched for in the folders a process start searches, in their order.
// False when no file inside the program text is found, the found name is a
// folder, or the path does not fit.
bool findStartedProgram(const char* program, char* file, DWORD capacity);
