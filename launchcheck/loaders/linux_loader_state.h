// What the Linux model keeps: the launcher's file as the loader sees it,
// and the VM library's part, one level per library followed.
#pragma once

#include <cstdint>

#include "byte_source.h"
#include "elf_image.h"
#include "follow_record.h"
#include "linux_search_order.h"

struct OpenElf {
    ByteSource source;
    ElfHeaders headers;
    ElfRead read;
};

// Filled by checkLauncherFile.
struct LauncherImage {
    bool is64;
    std::uint16_t machine;
    ElfDynamic dynamic;                    // what the launcher needs, its run paths
    char folder[posixPathCapacity];        // its $ORIGIN: the program's path is resolved
    char interpreterName[elfNameCapacity]; // the dynamic loader, loaded with it
};

// One library being read, at its depth below the VM library (0).
struct ElfLevel {
    OpenElf image;
    ElfDynamic dynamic;
    char origin[posixPathCapacity];  // its folder as opened
};

// The libraries dlsym searches on the VM library's handle after the VM
// library itself: what it needs, breadth first, each once.
constexpr int maxScope = 64;
struct ElfScope {
    bool gathered;  // listed for this VM library
    bool complete;  // nothing left out by the check's limits
    int count;
    char paths[maxScope][posixPathCapacity];
    ElfLevel level;  // the one being read
};

// checkVmLibrary's working state.
struct LoaderState {
    PosixSearch search;
    char vmFile[posixPathCapacity];
    char vmFolder[posixPathCapacity];  // as opened: the VM library's $ORIGIN
    FollowRecord followed;
    ElfLevel levels[maxFollowDepth];
    ElfScope scope;
};
