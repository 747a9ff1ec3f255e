// Which file a start line runs, found the way the platform finds it. The
// caller's program text is in the ANSI code page; it is turned into the
// wide text the platform itself searches by with the exact conversion, so
// that no best-fit stand-in names a file the caller never named.
#pragma once

#include <windows.h>

// Writes to name (capacity characters) the program file's name that the
// start line for program (a zero-terminated text, as startDictionary lays
// it out) runs without searching any folder: the line's one program name,
// a full path ("D:\..." or "\\server\...") whose last part holds an
// extension. False for a name the start searches for, or that the code
// page does not convert exactly, or that does not fit.
bool directProgramName(const char* program, wchar_t* name, DWORD capacity);

// Writes to file (capacity characters) the full path of the executable file
// that WinExec runs for the start line that begins with program: the
// program name taken from the line as the platform takes it, ".exe" added
// to a name without an extension and searched for in the folders a process
// start searches, in their order. False when no file inside the program
// text is found, the found name is a folder, a name does not convert
// exactly, or the path does not fit.
bool findStartedProgram(const char* program, wchar_t* file, DWORD capacity);
