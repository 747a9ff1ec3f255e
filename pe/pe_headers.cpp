// The loader's rules, each once. Where the PE documentation and Wine's
// loader differ, the stricter wins: an image only one of them takes is one
// that fails on some user's machine.
#include "pe_headers.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t fileHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;

bool powerOfTwo(std::uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

std::uint64_t alignUp(std::uint64_t value, std::uint32_t alignment)
{
    return (value + alignment - 1) & ~std::uint64_t{alignment - 1};
}

// What a section takes in memory: its virtual size (its file size when that
// is zero), rounded to the section alignment, as the loader maps it.
std::uint64_t memoryEnd(const PeHeaders& headers, const PeSection& section)
{
    const std::uint32_t size = section.virtualSize != 0 ? section.virtualSize : section.rawSize;
    return section.virtualAddress + alignUp(size, headers.sectionAlignment);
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

// The section table against the file and against itself.
PeRule checkSections(const PeHeaders& headers, std::uint64_t fileSize)
{
    const std::uint64_t headersInMemory = alignUp(headers.headersSize, headers.sectionAlignment);
    std::uint64_t imageEnd = headersInMemory;
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& s = headers.sections[i];
        if (s.rawSize != 0) {
            if (std::uint64_t{s.rawOffset} + s.rawSize > fileSize)
                return PeRule::sectionOutsideFile;  // the caller counts it as cut short
            if (s.rawOffset < headers.headersSize)
                return PeRule::headersPastSection;
        }
        if (s.virtualAddress < headersInMemory)
            return PeRule::sectionOverHeaders;
        for (int j = 0; j < i; ++j) {
            const PeSection& t = headers.sections[j];
            if (s.rawSize != 0 && t.rawSize != 0 &&
                spansMeet(s.rawOffset, std::uint64_t{s.rawOffset} + s.rawSize, t.rawOffset,
                          std::uint64_t{t.rawOffset} + t.rawSize))
                return PeRule::sectionsOverlapInFile;
            if (spansMeet(s.virtualAddress, memoryEnd(headers, s), t.virtualAddress,
                          memoryEnd(headers, t)))
                return PeRule::sectionsOverlapInMemory;
        }
        if (memoryEnd(headers, s) > imageEnd)
            imageEnd = memoryEnd(headers, s);
    }
    const std::uint64_t image = alignUp(headers.sizeOfImage, headers.sectionAlignment);
    if (image < imageEnd)
        return PeRule::imageSizeShort;
    const std::uint32_t count =
        headers.directoryCount < peDirectoryCapacity ? headers.directoryCount : peDirectoryCapacity;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The certificate table is a file offset, walked on its own.
        const PeDirectory& d = headers.directories[i];
        if (i != peDirectorySecurity && d.size != 0 && std::uint64_t{d.rva} + d.size > image)
            return PeRule::directoryOutsideImage;
    }
    return PeRule::none;
}

}  // namespace

PeRead readPeHeaders(const ByteSource& source, PeHeaders& headers)
{
    headers = {};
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
    // longer image base and stack fields of PE32+.
    unsigned char optional[112 + 8 * peDirectoryCapacity];
    if (optionalSize < 2)
        return refuse(headers, PeRead::malformed, PeRule::optionalHeader);
    const std::size_t take = optionalSize < sizeof optional ? optionalSize : sizeof optional;
    const std::uint64_t optionalOffset = std::uint64_t{peOffset} + 4 + fileHeaderSize;
    headers.optionalAt = static_cast<std::uint32_t>(optionalOffset);
    if (!source.read(source, optionalOffset, optional, take))
        return refuse(headers, PeRead::truncated, PeRule::headersCut);
    const std::uint16_t magic = le16(optional);
    if (magic != 0x10b && magic != 0x20b)
        return refuse(headers, PeRead::malformed, PeRule::optionalHeader);
    headers.plus = magic == 0x20b;
    const std::size_t directoryAt = headers.plus ? 112 : 96;
    if (take < directoryAt)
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
    if (headers.directoryCount > (optionalSize - directoryAt) / 8)
        return refuse(headers, PeRead::malformed, PeRule::directoryCount);
    for (std::uint32_t i = 0; i < headers.directoryCount && i < peDirectoryCapacity; ++i)
        headers.directories[i] = {le32(optional + directoryAt + 8 * i),
                                  le32(optional + directoryAt + 8 * i + 4)};
    headers.exports = headers.directories[peDirectoryExports];
    headers.imports = headers.directories[peDirectoryImports];
    headers.resources = headers.directories[peDirectoryResources];
    headers.security = headers.directories[peDirectorySecurity];
    if (headers.directoryCount > peDirectorySecurity)
        headers.securityEntryOffset = headers.directoryAt + 8 * peDirectorySecurity;

    const std::uint32_t fa = headers.fileAlignment, sa = headers.sectionAlignment;
    if (!powerOfTwo(fa) || !powerOfTwo(sa) || fa > sa)
        return refuse(headers, PeRead::malformed, PeRule::alignment);
    headers.sectionTableAt = static_cast<std::uint32_t>(optionalOffset + optionalSize);
    const std::uint64_t tableEnd =
        std::uint64_t{headers.sectionTableAt} + sectionHeaderSize * static_cast<unsigned>(sections);
    for (int i = 0; i < sections; ++i) {
        unsigned char entry[sectionHeaderSize];
        if (!source.read(source, headers.sectionTableAt + sectionHeaderSize * static_cast<unsigned>(i),
                         entry, sizeof entry))
            return refuse(headers, PeRead::truncated, PeRule::headersCut);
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
    if (headers.headersSize > source.size)
        return refuse(headers, PeRead::truncated, PeRule::headersPastFile);
    if (tableEnd > headers.headersSize)
        return refuse(headers, PeRead::malformed, PeRule::tableOutsideHeaders);
    const PeRule rule = checkSections(headers, source.size);
    if (rule != PeRule::none)
        return refuse(headers, rule == PeRule::sectionOutsideFile ? PeRead::truncated : PeRead::malformed,
                      rule);
    return PeRead::ok;
}

const char* peRuleText(PeRule rule)
{
    switch (rule) {
    case PeRule::none: return "";
    case PeRule::headersCut: return "its headers run past the end of the file";
    case PeRule::optionalHeader: return "its optional header is too short or of no known kind";
    case PeRule::directoryCount: return "its data directory runs past its optional header";
    case PeRule::sectionCount: return "it has more than 96 sections";
    case PeRule::alignment:
        return "its alignments are not powers of two, or FileAlignment exceeds SectionAlignment";
    case PeRule::headersPastFile: return "its SizeOfHeaders runs past the end of the file";
    case PeRule::tableOutsideHeaders: return "its section table lies outside its SizeOfHeaders";
    case PeRule::headersPastSection:
        return "its SizeOfHeaders runs past a section's file data";
    case PeRule::sectionOutsideFile: return "a section's file data lies outside the file";
    case PeRule::sectionsOverlapInFile: return "two sections overlap in the file";
    case PeRule::sectionsOverlapInMemory: return "two sections overlap in memory";
    case PeRule::sectionOverHeaders: return "a section lies over the headers in memory";
    case PeRule::imageSizeShort: return "its SizeOfImage does not cover its last section";
    case PeRule::directoryOutsideImage: return "its data directory points outside the image";
    }
    return "";
}

bool peRvaSpan(const PeHeaders& headers, std::uint32_t rva, std::uint64_t& offset,
               std::uint32_t& length)
{
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& section = headers.sections[i];
        // Only what the file holds: the rest of a section is zero-filled memory.
        std::uint32_t span = section.rawSize;
        if (section.virtualSize != 0 && section.virtualSize < span)
            span = section.virtualSize;
        if (rva >= section.virtualAddress && rva - section.virtualAddress < span) {
            offset = std::uint64_t{section.rawOffset} + (rva - section.virtualAddress);
            length = span - (rva - section.virtualAddress);
            return true;
        }
    }
    if (rva < headers.headersSize) {
        offset = rva;
        length = headers.headersSize - rva;
        return true;
    }
    return false;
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
