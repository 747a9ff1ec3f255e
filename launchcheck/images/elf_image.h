// The parts of a Linux image (ELF, 32- or 64-bit) that decide whether the
// dynamic loader takes it: class and machine, whether it is a program, the
// libraries it needs and its search paths, and whether it exports a name.
// Everything is read from the file through bounded reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"

constexpr int elfMaxLoads = 16;
constexpr int elfMaxNeeded = 64;
// A file name has at most 255 bytes on Linux; a run path has no limit, and
// libraries built by Nix, Guix or Spack carry several kilobytes of them.
constexpr std::size_t elfNameCapacity = 256;
constexpr std::size_t elfPathListCapacity = 32768;

constexpr std::uint16_t elfMachineI386 = 3;
constexpr std::uint16_t elfMachineX8664 = 62;
constexpr std::uint16_t elfMachineAarch64 = 183;

enum class ElfRead {
    ok,
    notElf,      // no ELF signature: some other kind of file
    truncated,   // a header ends outside the file
    malformed,   // counts or sizes that contradict the format
    bigEndian,   // readable signature, but not a byte order this reads
};

struct ElfLoad {
    std::uint64_t fileOffset;
    std::uint64_t address;
    std::uint64_t fileSize;
};

struct ElfHeaders {
    bool is64;
    std::uint16_t type;  // 2 executable, 3 shared object (also a PIE program)
    std::uint16_t machine;
    bool interpreter;    // a PT_INTERP segment: the kernel starts it as a program
    std::uint64_t interpreterOffset;  // where its path lies in the file
    bool dynamic;
    std::uint64_t dynamicOffset;
    std::uint64_t dynamicSize;
    std::uint64_t sectionOffset;
    std::uint16_t sectionCount;
    std::uint16_t sectionEntrySize;
    int loadCount;
    ElfLoad loads[elfMaxLoads];
};

// Reads the file header and the program headers; headers is zeroed first.
ElfRead readElfHeaders(const ByteSource& source, ElfHeaders& headers);

struct ElfDynamic {
    int neededCount;
    bool more;  // more DT_NEEDED entries than elfMaxNeeded
    char needed[elfMaxNeeded][elfNameCapacity];
    bool hasRpath;
    bool hasRunpath;
    char rpath[elfPathListCapacity];
    char runpath[elfPathListCapacity];
    // A name or a run path longer than its field: left out (a run path left
    // empty), a limit of this reader rather than a fault of the file.
    bool beyondCapacity;
};

// The DT_NEEDED names in order, DT_RPATH and DT_RUNPATH, read through the
// dynamic segment as the loader reads them. False when an entry or a string
// cannot be read.
bool readElfDynamic(const ByteSource& source, const ElfHeaders& headers, ElfDynamic& dynamic);

enum class ElfExport { found, missing, noTable, unreadable };

// Looks name up among the defined global or weak symbols of the dynamic
// symbol table (found through the section headers), as dlsym would find it.
ElfExport findElfExport(const ByteSource& source, const ElfHeaders& headers, const char* name);

const char* elfWidthName(const ElfHeaders& headers);
// "i386", "x86-64", "aarch64" or "machine N" (the latter written into scratch).
const char* elfMachineName(std::uint16_t machine, char (&scratch)[24]);
