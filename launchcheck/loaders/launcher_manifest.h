// Windows: the launcher's own manifest (resource 24, id 1), which the loader
// reads before the program's first instruction, and the ANSI code page it
// gives the launcher. With UTF-8 there, Windows 10 version 1903 and later
// hand every ANSI call of the launcher UTF-8 text: its module path is then
// never lossy, whatever letters the folder's name holds.
#pragma once

#include "byte_source.h"
#include "pe_image.h"

// Reports the manifest of the launcher image, when it has one: its size and
// the code page it chooses. Nothing is reported for a launcher without one.
// True when it chooses UTF-8.
bool reportLauncherManifest(const ByteSource& source, const PeHeaders& headers);
