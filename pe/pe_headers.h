// The headers and section table of a PE image (PE32 or PE32+), read and
// judged as the loader judges them: an image these rules refuse is one
// Windows would not load (or would map with bytes out of place, which runs
// as badly), and every tool here refuses it with the one line peRuleText
// gives. What the format asks and the loader lets pass is a note, never a
// refusal. Read through bounded reads (a file or a buffer); every place
// handed back lies inside the source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"

// The loader's limit, as the PE format's documentation gives it.
constexpr int peMaxSections = 96;
// Sections are mapped page by page; below this SectionAlignment the loader
// maps the file as it lies instead.
constexpr std::uint32_t pePageSize = 4096;
// The loader reads a section's file data from its offset rounded down to
// this, whatever FileAlignment says.
constexpr std::uint32_t peSectorSize = 512;
constexpr std::uint32_t peDirectoryCapacity = 16;

constexpr std::uint16_t peMachineI386 = 0x014c;
constexpr std::uint16_t peMachineAmd64 = 0x8664;
constexpr std::uint16_t peSubsystemGui = 2;
constexpr std::uint16_t peSubsystemCui = 3;

constexpr std::uint32_t peDirectoryExports = 0;
constexpr std::uint32_t peDirectoryImports = 1;
constexpr std::uint32_t peDirectoryResources = 2;
constexpr std::uint32_t peDirectorySecurity = 4;

enum class PeRead {
    ok,
    notPe,       // no MZ/PE signatures: some other kind of file
    truncated,   // a header or a section's file data ends outside the file: see rule
    malformed,   // a header's own counts or sizes contradict it: see rule
};

// Which rule an image breaks; each is one line of peRuleText.
enum class PeRule {
    none,
    headersCut,
    optionalHeader,
    sectionCount,
    flatAlignment,       // SectionAlignment below the page, FileAlignment another
    flatSectionPlace,    // SectionAlignment below the page, a section off its address
    sectionAddress,      // a section's address off the page
    sectionSector,       // a section's file data off a 512-byte boundary
    sectionOutsideFile,
    sectionOverHeaders,
    imageSizeShort,
    directoryOutsideImage,  // the import directory: the loader finds no imports
};

// What the format asks that the loader does not apply: the image loads,
// and the check says so. Each is one line of peNoteText.
enum class PeNote {
    none,
    alignment,
    directoryCount,
    tableOutsideHeaders,
    sectionsOverlapInMemory,
};

struct PeSection {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize, characteristics;
    char name[9];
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
    std::uint32_t peAt;            // "PE\0\0"
    std::uint32_t optionalAt;      // the optional header
    std::uint32_t sectionTableAt;
    std::uint32_t directoryAt;     // the data directory's first entry
    std::uint32_t directoryCount;  // as the header says
    std::uint32_t sectionAlignment, fileAlignment, sizeOfImage;
    std::uint32_t headersSize;     // SizeOfHeaders
    std::uint64_t stackReserve;    // SizeOfStackReserve: the first thread's stack
    PeDirectory directories[peDirectoryCapacity];  // zeros past directoryCount
    PeDirectory exports;
    PeDirectory imports;
    PeDirectory resources;
    // The certificate table: its "rva" is a file offset, and it is not
    // mapped. Zero when the image has fewer than five directories.
    PeDirectory security;
    // Where the CheckSum field and the certificate table's directory entry
    // stand in the file: the Authenticode digest leaves both out. The
    // entry's offset is 0 when there is none.
    std::uint64_t checksumOffset;
    std::uint64_t securityEntryOffset;
    int sectionCount;
    PeSection sections[peMaxSections];
    PeRule rule;  // why a malformed or truncated image is refused
    PeNote note;  // the first of the format's asks it breaks, when it loads
    // The loader reads headers cut by the file's end as zeros; a tool that
    // writes them needs them whole.
    bool headersInFile;
    std::uint64_t fileSize;
};

// Reads the DOS stub, the signature, the file header, the optional header
// and the section table, and applies the loader's rules. headers is zeroed
// first; on malformed or truncated, headers.rule names the rule.
PeRead readPeHeaders(const ByteSource& source, PeHeaders& headers);

// The rule, as the end of a sentence ("its SizeOfHeaders runs past ...").
const char* peRuleText(PeRule rule);
// The note, as a sentence of its own without the full stop.
const char* peNoteText(PeNote note);
// Whether the loader maps this image's file as it lies (SectionAlignment
// below the page size) rather than section by section.
bool peMappedFlat(const PeHeaders& headers);

// Where rva lies in the file, and how many of the section's file bytes (or
// the headers') follow it there, both from the section the loader maps it
// from, cut at the file's end. False when no file data holds it.
bool peRvaSpan(const PeHeaders& headers, std::uint32_t rva, std::uint64_t& offset,
               std::uint32_t& length);

// The file offset of rva when length bytes from it lie in one section's
// file data (or in the headers). False otherwise.
bool peRvaToOffset(const PeHeaders& headers, std::uint32_t rva, std::uint32_t length,
                   std::uint64_t& offset);

// "32-bit" for PE32, "64-bit" for PE32+.
const char* peWidthName(const PeHeaders& headers);
// "i386", "x86-64" or "machine 0xNNNN" (the latter written into scratch).
const char* peMachineName(std::uint16_t machine, char (&scratch)[24]);
