// Windows: the launcher's manifest, which the loader reads before the
// program's first instruction, and the ANSI code page it gives the
// launcher. The loader takes the program's own (resource 24, id 1) and,
// only when it has none, the file named after the program with
// ".manifest" added, beside it (measured under Wine: an own manifest wins
// even when it chooses no code page). With UTF-8 there, Windows 10 version
// 1903 and later hand every ANSI call of the launcher UTF-8 text: its
// module path is then never lossy, whatever letters the folder's name holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"
#include "manifest_check.h"
#include "manifest_code_page.h"
#include "pe_imports.h"
#include "pe_resources.h"

enum class ManifestFrom {
    none,     // neither: the system's code page
    program,  // the program's own resource
    beside,   // the file beside it
};

struct LauncherManifest {
    ManifestFrom from;
    PeResourceFind find;  // of the program's own
    std::uint32_t size;
    bool tooLarge;  // manifestMaxSize or more: its code page is not known
    bool cut;       // the file ends inside it
    bool besideIgnored;  // a file beside it, which the loader passes over
    // Read whole, judged as the side-by-side parser judges it; its settings
    // are read only when it passes.
    ManifestFault fault;
    char reason[manifestComplaintCapacity + 64];
    ManifestCodePage codePage;
};

// Reads the manifest the loader gives the program at programPath (a full
// wide path, so that a name outside the check's own code page opens), whose
// image source and headers are given, and the code page it chooses (the
// system's when there is none or it cannot be read).
LauncherManifest readLauncherManifest(const ByteSource& source, const PeHeaders& headers,
                                      const wchar_t* programPath);

// The bytes of the manifest last read whole (the launcher's: the check
// reads no other program's) and their number; null and 0 when the last one
// read was none, cut or too large.
const char* launcherManifestText(std::size_t& size);

// Its source, size and code page, in the launcher's part of the report, or
// that Windows would not start the program with it; nothing for a launcher
// without one.
void reportLauncherManifest(const LauncherManifest& manifest);

// Whether the program at path chooses the UTF-8 code page, from the
// manifest the loader gives it. False when it cannot be read.
bool launcherFileChoosesUtf8(const wchar_t* path);
