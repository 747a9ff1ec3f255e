// What the Windows model keeps: the launcher's width, and the VM library's
// part, one level per library followed.
#pragma once

#include <cstdint>

#include "byte_source.h"
#include "follow_record.h"
#include "library_path.h"
#include "pe_imports.h"
#include "windows_search_order.h"

struct OpenPe {
    ByteSource source;
    PeHeaders headers;
    PeRead read;
};

// Filled by checkLauncherFile.
struct LauncherImage {
    std::uint16_t machine;
    bool is64;
    bool codePageUtf8;  // its manifest makes its ANSI calls UTF-8
    PeImports imports;  // loaded with it, before the VM library
};

// One library being read, at its depth below the VM library (0), and the
// library it takes functions from at the moment.
struct PeLevel {
    OpenPe image;
    PeImports imports;
    OpenPe exporter;
};

// checkVmLibrary's working state.
struct LoaderState {
    WindowsSearch search;
    char vmFile[searchPathCapacity];
    char vmFolder[searchPathCapacity];
    char aboveVmFolder[searchPathCapacity];
    LibraryPathKind vmPathKind;
    bool runtimeSearch;  // modelling the launcher's second load
    FollowRecord followed;
    PeLevel levels[maxFollowDepth];
    PeImportEntry entry;
};
