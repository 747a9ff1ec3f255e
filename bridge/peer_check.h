// Whether a window belongs to the dictionary program the caller named. Any
// process of the session can publish the mapping, so its handle is not
// trusted until the window's process is seen to run that very program.
#pragma once

#include <windows.h>

// True when window is a live window whose owning process runs the executable
// file that the start line for programPath (a zero-terminated text) would
// run (directProgramName, else findStartedProgram). The two are compared as
// files, each named in wide text, so different spellings of one file match
// and no look-alike name stands in for another.
bool isDictionaryWindow(HWND window, const char* programPath);
