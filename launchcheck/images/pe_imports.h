// What the loader does with an image it takes (its headers are pe/'s): the
// names of the libraries it imports, and whether it exports a name.
// Everything is read from the file through bounded reads; nothing is loaded
// or run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pe_headers.h"

constexpr int peMaxImports = 64;
constexpr std::size_t peNameCapacity = 256;
// Function names have no limit in the format; C++ names run to kilobytes
// (one compiler cuts its decorated names at 4096 bytes).
constexpr std::size_t peFunctionNameCapacity = 4096;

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
