// Windows: a system DLL loaded by name from the system folder alone.
#pragma once

#include <windows.h>

// Loads name (a file name such as L"version.dll") from the system folder,
// its own imports from there too; never from the program's folder, the
// current directory or PATH, where a planted DLL of that name may wait
// (Windows searches the program's folder first for any DLL that is not a
// KnownDLL). Null when it does not load.
HMODULE loadSystemLibrary(const wchar_t* name);
