// Windows: the launcher's own manifest (resource 24, id 1), which the loader
// reads before the program's first instruction, and the ANSI code page it
// gives the launcher. With UTF-8 there, Windows 10 version 1903 and later
// hand every ANSI call of the launcher UTF-8 text: its module path is then
// never lossy, whatever letters the folder's name holds.
#pragma once

#include <cstdint>

#include "byte_source.h"
#include "manifest_code_page.h"
#include "pe_image.h"
#include "pe_resources.h"

struct LauncherManifest {
    PeResourceFind find;
    std::uint32_t size;
    bool tooLarge;  // more than the check reads: its code page is not known
    bool cut;       // the file ends inside it
    ManifestCodePage codePage;
};

// Reads the launcher image's manifest, when it has one, and the code page
// it chooses (the system's when it has none or cannot be read).
LauncherManifest readLauncherManifest(const ByteSource& source, const PeHeaders& headers);

// Its size and code page, in the launcher's part of the report; nothing
// for a launcher without one.
void reportLauncherManifest(const LauncherManifest& manifest);

// Whether the program at path (a full wide path, so that a name outside
// the check's own code page opens) chooses the UTF-8 code page. False when
// it cannot be read.
bool launcherFileChoosesUtf8(const wchar_t* path);
