// The parts of a Windows image (PE32 or PE32+, whatever this program's own
// width) that decide whether the loader takes it: the headers, the names of
// the libraries it imports, and whether it exports a name. Everything is read
// from the file through bounded reads; nothing is loaded or run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"

// Old loaders stop at 96 sections; linkers write a few dozen at most.
constexpr int peMaxSections = 256;
constexpr int peMaxImports = 64;
constexpr std::size_t peNameCapacity = 256;
// Function names have no limit in the format; C++ names run to kilobytes
// (one compiler cuts its decorated names at 4096 bytes).
constexpr std::size_t peFunctionNameCapacity = 4096;

constexpr std::uint16_t peMachineI386 = 0x014c;
constexpr std::uint16_t peMachineAmd64 = 0x8664;
constexpr std::uint16_t peSubsystemGui = 2;
constexpr std::uint16_t peSubsystemCui = 3;

enum class PeRead {
    ok,
    notPe,       // no MZ/PE signatures: some other kind of file
    truncated,   // a header ends outside the file
    malformed,   // a header's own counts or sizes contradict it
};

struct PeSection {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
};

struct PeDirectory {
    std::uint32_t rva;
    std::uint32_t size;
};

struct PeHeaders {
    std::uint16_t machine;
    bool plus;  // PE32+: a 64-bit image
    std::uint16_t subsystem;
    bool dll;
    std::uint32_t headersSize;
    std::uint64_t stackReserve;  // SizeOfStackReserve: the first thread's stack
    PeDirectory exports;
    PeDirectory imports;
    PeDirectory resources;
    // The certificate table: its "rva" is a file offset, and it is not
    // mapped. Zero when the image has fewer than five directories.
    PeDirectory security;
    // Where the optional header's CheckSum field and the certificate
    // table's directory entry stand in the file: the Authenticode digest
    // leaves both out. The entry's offset is 0 when there is none.
    std::uint64_t checksumOffset;
    std::uint64_t securityEntryOffset;
    int sectionCount;
    PeSection sections[peMaxSections];
};

// Reads and checks the DOS stub, the signature, the file header, the
// optional header and the section table. headers is zeroed first.
PeRead readPeHeaders(const ByteSource& source, PeHeaders& headers);

// The file offset of rva when length bytes from it lie in one section's
// file data (or in the headers). False otherwise.
bool peRvaToOffset(const PeHeaders& headers, std::uint32_t rva, std::uint32_t length,
                   std::uint64_t& offset);

struct PeImports {
    int count;                               // names stored
    bool more;                               // more descriptors than peMaxImports
    char names[peMaxImports][peNameCapacity];
    // Each library's lookup table: its OriginalFirstThunk, or its
    // FirstThunk when an old linker left the former zero.
    std::uint32_t lookups[peMaxImports];
};

// The libraries of the import directory, in order, as the loader walks it
// (until a descriptor without name or thunks). Delay-loaded libraries are
// not among them: the loader does not load those with the image. False when
// the directory or a name cannot be read (a name of peNameCapacity bytes or
// more counts as unreadable: no loader finds such a file).
bool readPeImports(const ByteSource& source, const PeHeaders& headers, PeImports& imports);

enum class PeThunk {
    end,
    byName,
    byOrdinal,
    nameTooLong,  // by a name of peFunctionNameCapacity bytes or more: this reader's limit
    unreadable,
};

struct PeImportEntry {
    std::uint16_t hint;     // byName: where the name should stand in the export table
    std::uint16_t ordinal;  // byOrdinal
    char name[peFunctionNameCapacity];
};

// The index-th entry of the import lookup table at lookupRva (4 bytes an
// entry in PE32, 8 in PE32+).
PeThunk readPeThunk(const ByteSource& source, const PeHeaders& headers, std::uint32_t lookupRva,
                    std::uint32_t index, PeImportEntry& entry);

enum class PeExport { found, missing, noTable, unreadable };

// Looks name up among the exported names as the loader does: the name at
// hint first (when hint is not negative), then a binary search of the
// sorted name table, so a table out of order misses as it does there. An
// entry whose function address is zero counts as missing; a forwarder
// counts as found (it resolves only when its target does, which this does
// not follow).
PeExport findPeExport(const ByteSource& source, const PeHeaders& headers, const char* name,
                      int hint = -1);

// Looks an ordinal (counted from the table's base) up.
PeExport findPeOrdinal(const ByteSource& source, const PeHeaders& headers, std::uint16_t ordinal);

// "32-bit" for PE32, "64-bit" for PE32+.
const char* peWidthName(const PeHeaders& headers);
// "i386", "x86-64" or "machine 0xNNNN" (the latter written into scratch).
const char* peMachineName(std::uint16_t machine, char (&scratch)[24]);
