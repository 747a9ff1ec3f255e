// The dynamic loader's search for a library named without a slash, as glibc
// runs it: DT_RPATH of the object that needs it and of the program (both
// only when the object has no DT_RUNPATH), LD_LIBRARY_PATH, the object's
// DT_RUNPATH, /etc/ld.so.cache, then the system folders. $ORIGIN stands for
// the folder of the object whose list it is in. A file of another class or
// machine is passed over and the search goes on, as glibc does.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t posixPathCapacity = 4096;

// One object's own search lists.
struct ObjectPaths {
    bool hasRpath;
    bool hasRunpath;
    const char* rpath;
    const char* runpath;
    const char* origin;  // its folder, links resolved
};

struct PosixSearch {
    bool is64;
    std::uint16_t machine;
    ObjectPaths program;  // the launcher
};

enum class PosixResult {
    found,
    otherWidth,  // only files of another class or machine: where holds the first
    missing,
};

// Searches for name on behalf of object (null for the launcher itself, as
// when it calls dlopen). where (posixPathCapacity bytes) receives the file.
PosixResult searchLibrary(const PosixSearch& search, const ObjectPaths* object, const char* name,
                          char* where);

// Whether path is an ELF image of the search's class and machine.
bool imageOfMachine(const char* path, bool is64, std::uint16_t machine);
