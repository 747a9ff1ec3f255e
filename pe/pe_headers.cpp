// The loader's rules, each once, as Wine's loader applies them (which
// follows Windows' own rather than every "must" of the PE documentation):
// measured with programs linked at unusual alignments and with images
// Debian ships. Where the documentation asks more, the image gets a note.
#include "pe_headers.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t fileHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::uint32_t peMaxFileAlignment = 65536;

bool powerOfTwo(std::uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

std::uint64_t pageUp(std::uint64_t value)
{
    return (value + pePageSize - 1) & ~std::uint64_t{pePageSize - 1};
}

std::uint64_t sectorUp(std::uint64_t value)
{
    return (value + peSectorSize - 1) & ~std::uint64_t{peSectorSize - 1};
}

// A section's size in memory: its virtual size, its file size when that is
// zero.
std::uint32_t sizeInMemory(const PeSection& section)
{
    return section.virtualSize != 0 ? section.virtualSize : section.rawSize;
}

// What a section takes in memory, rounded to the page, as the loader maps it.
std::uint64_t memorySize(const PeSection& section)
{
    return pageUp(sizeInMemory(section));
}

// The file bytes the loader maps for a section: from its offset rounded
// down to the sector, whole sectors, no more than its memory.
std::uint64_t mappedFileSize(const PeSection& section)
{
    const std::uint64_t size =
        sectorUp(std::uint64_t{section.rawSize} + section.rawOffset % peSectorSize);
    const std::uint64_t memory = memorySize(section);
    return size < memory ? size : memory;
}

bool spansMeet(std::uint64_t aStart, std::uint64_t aEnd, std::uint64_t bStart, std::uint64_t bEnd)
{
    return aStart < bEnd && bStart < aEnd;
}

PeRead refuse(PeHeaders& headers, PeRead read, PeRule rule)
{
    headers.rule = rule;
    return read;
}

// Reads what the file holds of [offset, offset + size) and zeros the rest,
// as the loader's mapping of the headers does. False when nothing of it
// lies in the file.
bool readZeroFilled(const ByteSource& source, std::uint64_t offset, unsigned char* out,
                    std::size_t size)
{
    std::memset(out, 0, size);
    if (offset >= source.size)
        return false;
    const std::uint64_t held = source.size - offset;
    return source.read(source, offset, out, held < size ? static_cast<std::size_t>(held) : size);
}

// A file mapped as it lies: each section must stand at its own address.
PeRule checkFlat(const PeHeaders& headers)
{
    if (headers.fileAlignment != headers.sectionAlignment)
        return PeRule::flatAlignment;
    for (int i = 0; i < headers.sectionCount; ++i) {
        if (headers.sections[i].virtualAddress != headers.sections[i].rawOffset)
            return PeRule::flatSectionPlace;
    }
    return PeRule::none;
}

// Sections mapped one by one: each on the page, inside the image, its file
// data where the loader reads it from.
PeRule checkMapped(const PeHeaders& headers, std::uint64_t fileSize)
{
    const std::uint64_t image = pageUp(headers.sizeOfImage);
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& s = headers.sections[i];
        if (s.virtualAddress % pePageSize != 0)
            return PeRule::sectionAddress;
        if (s.virtualAddress < headers.sectionTableAt)
            return PeRule::sectionOverHeaders;
        if (s.virtualAddress + memorySize(s) > image)
            return PeRule::imageSizeShort;
        const std::uint64_t mapped = mappedFileSize(s);
        if (mapped == 0)
            continue;
        const std::uint64_t start = s.rawOffset - s.rawOffset % peSectorSize;
        if (s.rawOffset >= fileSize || start + mapped > sectorUp(fileSize))
            return PeRule::sectionOutsideFile;
        if (s.rawSize != 0 && s.rawOffset % peSectorSize != 0)
            return PeRule::sectionSector;
    }
    const PeDirectory& imports = headers.directories[peDirectoryImports];
    if (headers.directoryCount > peDirectoryImports && imports.size != 0 && imports.rva >= image)
        return PeRule::directoryOutsideImage;
    return PeRule::none;
}

PeNote formatNote(const PeHeaders& headers, std::uint32_t optionalSize, std::size_t directoryAt)
{
    const std::uint32_t fa = headers.fileAlignment, sa = headers.sectionAlignment;
    if (!powerOfTwo(fa) || !powerOfTwo(sa) || fa > sa ||
        (!peMappedFlat(headers) && (fa < peSectorSize || fa > peMaxFileAlignment)))
        return PeNote::alignment;
    if (headers.directoryCount > (optionalSize - directoryAt) / 8)
        return PeNote::directoryCount;
    if (headers.sectionTableAt + sectionHeaderSize * static_cast<unsigned>(headers.sectionCount) >
        headers.headersSize)
        return PeNote::tableOutsideHeaders;
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& s = headers.sections[i];
        for (int j = 0; j < i; ++j) {
            const PeSection& t = headers.sections[j];
            if (spansMeet(s.virtualAddress, s.virtualAddress + std::uint64_t{sizeInMemory(s)},
                          t.virtualAddress, t.virtualAddress + std::uint64_t{sizeInMemory(t)}))
                return PeNote::sectionsOverlapInMemory;
        }
    }
    return PeNote::none;
}

}  // namespace

bool peMappedFlat(const PeHeaders& headers)
{
    return headers.sectionAlignment % pePageSize != 0;
}

PeRead readPeHeaders(const ByteSource& source, PeHeaders& headers)
{
    headers = {};
    headers.fileSize = source.size;
    unsigned char dos[64];
    if (!source.read(source, 0, dos, 2) || dos[0] != 'M' || dos[1] != 'Z')
        return PeRead::notPe;
    // Too short for the stub's pointer to a PE header: no PE file at all.
    if (!source.read(source, 0, dos, sizeof dos))
        return PeRead::notPe;
    const std::uint32_t peOffset = le32(dos + 0x3c);
    unsigned char signature[4 + fileHeaderSize];
    // No signature where the stub points: some other file with an MZ start.
    if (!source.read(source, peOffset, signature, 4) || std::memcmp(signature, "PE\0\0", 4) != 0)
        return PeRead::notPe;
    if (!source.read(source, peOffset, signature, sizeof signature))
        return refuse(headers, PeRead::truncated, PeRule::headersCut);
    headers.peAt = peOffset;
    const unsigned char* file = signature + 4;
    headers.machine = le16(file);
    const int sections = le16(file + 2);
    const std::uint16_t optionalSize = le16(file + 16);
    headers.dll = (le16(file + 18) & 0x2000) != 0;
    if (sections > peMaxSections)
        return refuse(headers, PeRead::malformed, PeRule::sectionCount);

    // Both forms keep the subsystem at 68; the directories follow the
    // longer image base and stack fields of PE32+. The loader reads the
    // directories from the header whatever SizeOfOptionalHeader says.
    unsigned char optional[112 + 8 * peDirectoryCapacity];
    const std::uint64_t optionalOffset = std::uint64_t{peOffset} + 4 + fileHeaderSize;
    headers.optionalAt = static_cast<std::uint32_t>(optionalOffset);
    headers.headersInFile = optionalOffset + optionalSize <= source.size;
    readZeroFilled(source, optionalOffset, optional, sizeof optional);
    const std::uint16_t magic = le16(optional);
    if (optionalSize < 2 || (magic != 0x10b && magic != 0x20b))
        return refuse(headers, PeRead::malformed, PeRule::optionalHeader);
    headers.plus = magic == 0x20b;
    const std::size_t directoryAt = headers.plus ? 112 : 96;
    if (optionalSize < directoryAt)
        return refuse(headers, PeRead::malformed, PeRule::optionalHeader);
    headers.sectionAlignment = le32(optional + 32);
    headers.fileAlignment = le32(optional + 36);
    headers.sizeOfImage = le32(optional + 56);
    headers.headersSize = le32(optional + 60);
    headers.subsystem = le16(optional + 68);
    headers.stackReserve = headers.plus ? le64(optional + 72) : le32(optional + 72);
    headers.checksumOffset = optionalOffset + 64;
    headers.directoryCount = le32(optional + directoryAt - 4);
    headers.directoryAt = static_cast<std::uint32_t>(optionalOffset + directoryAt);
    for (std::uint32_t i = 0; i < headers.directoryCount && i < peDirectoryCapacity; ++i)
        headers.directories[i] = {le32(optional + directoryAt + 8 * i),
                                  le32(optional + directoryAt + 8 * i + 4)};
    headers.exports = headers.directories[peDirectoryExports];
    headers.imports = headers.directories[peDirectoryImports];
    headers.resources = headers.directories[peDirectoryResources];
    headers.security = headers.directories[peDirectorySecurity];
    if (headers.directoryCount > peDirectorySecurity)
        headers.securityEntryOffset = headers.directoryAt + 8 * peDirectorySecurity;

    headers.sectionTableAt = static_cast<std::uint32_t>(optionalOffset + optionalSize);
    const std::uint64_t tableEnd =
        std::uint64_t{headers.sectionTableAt} + sectionHeaderSize * static_cast<unsigned>(sections);
    // The loader reads the section table from the file, whole; the
    // optional header before it may be cut short by the file's end.
    headers.headersInFile = headers.headersInFile && tableEnd <= source.size;
    if (tableEnd > source.size)
        return refuse(headers, PeRead::truncated, PeRule::headersCut);
    for (int i = 0; i < sections; ++i) {
        unsigned char entry[sectionHeaderSize];
        readZeroFilled(source, headers.sectionTableAt + sectionHeaderSize * static_cast<unsigned>(i),
                       entry, sizeof entry);
        PeSection& section = headers.sections[i];
        std::memcpy(section.name, entry, 8);
        section.name[8] = '\0';
        section.virtualSize = le32(entry + 8);
        section.virtualAddress = le32(entry + 12);
        section.rawSize = le32(entry + 16);
        section.rawOffset = le32(entry + 20);
        section.characteristics = le32(entry + 36);
    }
    headers.sectionCount = sections;
    const PeRule rule = peMappedFlat(headers) ? checkFlat(headers) : checkMapped(headers, source.size);
    if (rule != PeRule::none)
        return refuse(headers, rule == PeRule::sectionOutsideFile ? PeRead::truncated : PeRead::malformed,
                      rule);
    headers.note = formatNote(headers, optionalSize, directoryAt);
    return PeRead::ok;
}

const char* peRuleText(PeRule rule)
{
    switch (rule) {
    case PeRule::none: return "";
    case PeRule::headersCut: return "its headers run past the end of the file";
    case PeRule::optionalHeader: return "its optional header is too short or of no known kind";
    case PeRule::sectionCount: return "it has more than 96 sections";
    case PeRule::flatAlignment:
        return "its SectionAlignment is below the page size and its FileAlignment differs from it";
    case PeRule::flatSectionPlace:
        return "its SectionAlignment is below the page size and a section's file offset is not its address";
    case PeRule::sectionAddress: return "a section's address is not a multiple of the page size";
    case PeRule::sectionSector:
        return "a section's file data starts off a 512-byte boundary, so it would be mapped out of place";
    case PeRule::sectionOutsideFile: return "a section's file data lies outside the file";
    case PeRule::sectionOverHeaders: return "a section lies over the headers in memory";
    case PeRule::imageSizeShort: return "its SizeOfImage does not cover its last section";
    case PeRule::directoryOutsideImage: return "its import directory points outside the image";
    }
    return "";
}

const char* peNoteText(PeNote note)
{
    switch (note) {
    case PeNote::none: return "";
    case PeNote::alignment:
        return "the format asks for FileAlignment a power of two from 512 to 64 KiB and at most "
               "SectionAlignment, Windows loads it";
    case PeNote::directoryCount:
        return "the format asks for a data directory within the optional header, Windows loads it";
    case PeNote::tableOutsideHeaders:
        return "the format asks for SizeOfHeaders to cover the section table, Windows loads it";
    case PeNote::sectionsOverlapInMemory:
        return "the format asks for sections that do not overlap in memory, Windows loads it";
    }
    return "";
}

bool peRvaSpan(const PeHeaders& headers, std::uint32_t rva, std::uint64_t& offset,
               std::uint32_t& length)
{
    bool found = false;
    // The last section holding it: the loader maps each over those before.
    for (int i = headers.sectionCount - 1; i >= 0 && !found; --i) {
        const PeSection& section = headers.sections[i];
        // Only what the file holds: the rest of a section is zero-filled memory.
        std::uint32_t span = section.rawSize;
        if (section.virtualSize != 0 && section.virtualSize < span)
            span = section.virtualSize;
        if (rva >= section.virtualAddress && rva - section.virtualAddress < span) {
            offset = std::uint64_t{section.rawOffset} + (rva - section.virtualAddress);
            length = span - (rva - section.virtualAddress);
            found = true;
        }
    }
    if (!found && rva < headers.headersSize) {
        offset = rva;
        length = headers.headersSize - rva;
        found = true;
    }
    // The loader reads zeros past the file's end; the place stays inside it.
    if (!found || offset >= headers.fileSize)
        return false;
    if (length > headers.fileSize - offset)
        length = static_cast<std::uint32_t>(headers.fileSize - offset);
    return true;
}

bool peRvaToOffset(const PeHeaders& headers, std::uint32_t rva, std::uint32_t length,
                   std::uint64_t& offset)
{
    std::uint32_t span;
    return peRvaSpan(headers, rva, offset, span) && length <= span;
}

const char* peWidthName(const PeHeaders& headers)
{
    return headers.plus ? "64-bit" : "32-bit";
}

const char* peMachineName(std::uint16_t machine, char (&scratch)[24])
{
    if (machine == peMachineI386)
        return "i386";
    if (machine == peMachineAmd64)
        return "x86-64";
    std::snprintf(scratch, sizeof scratch, "machine 0x%04x", static_cast<unsigned>(machine));
    return scratch;
}
