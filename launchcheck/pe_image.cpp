/*
 * Reads headers, imported library names and exports of a PE file through a ByteSource, without
 * loading it as a program. readPeHeaders must succeed first: the section table it fills is what
 * peRvaToOffset uses to turn memory addresses into file offsets. The import and export walks send
 * their table and string addresses through that mapping before they read. Counts, sizes and
 * addresses come from the file itself, so they are bounded before use, and a failure is returned
 * as a result.
 */
#include "pe_image.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t fileHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t importDescriptorSize = 20;
constexpr std::size_t exportDirectorySize = 40;
// A walk that runs past this many descriptors is a hostile file, not a program.
constexpr int maxImportDescriptors = 4096;

bool readAt(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    return source.read(source, offset, out, length);
}

// On failure value keeps what it held, so a caller must test the result before using it.
bool readRva32(const ByteSource& source, const PeHeaders& headers, std::uint32_t rva,
               std::uint32_t& value)
{
    std::uint64_t offset;
    unsigned char bytes[4];
    if (!peRvaToOffset(headers, rva, 4, offset) || !readAt(source, offset, bytes, 4))
        return false;
    value = le32(bytes);
    return true;
}

// Needs a capacity of at least one, as out is made an empty string before anything can fail. Only
// the first byte is mapped through the sections; the string's end is left to readString and the
// capacity.
bool readRvaString(const ByteSource& source, const PeHeaders& headers, std::uint32_t rva,
                   char* out, std::size_t capacity)
{
    std::uint64_t offset;
    out[0] = '\0';
    if (!peRvaToOffset(headers, rva, 1, offset))
        return false;
    return readString(source, offset, out, capacity);
}

}  // namespace

PeRead readPeHeaders(const ByteSource& source, PeHeaders& headers)
{
    headers = {};
    unsigned char dos[64];
    unsigned char mark[2];
    // Two bytes are read before the full 64, so a tiny file without the mark is notPe, while one
    // that starts with MZ and then ends is truncated.
    if (!readAt(source, 0, mark, sizeof mark) || mark[0] != 'M' || mark[1] != 'Z')
        return PeRead::notPe;
    if (!readAt(source, 0, dos, sizeof dos))
        return PeRead::truncated;
    // The DOS header keeps the PE signature's offset at 0x3c; the buffer below takes the signature
    // and the file header after it in one read.
    std::uint32_t peOffset = le32(dos + 0x3c);
    unsigned char signature[4 + fileHeaderSize];
    if (!readAt(source, peOffset, signature, sizeof signature))
        return PeRead::truncated;
    if (std::memcmp(signature, "PE\0\0", 4) != 0)
        return PeRead::notPe;
    const unsigned char* file = signature + 4;
    headers.machine = le16(file);
    int sections = le16(file + 2);
    std::uint16_t optionalSize = le16(file + 16);
    headers.dll = (le16(file + 18) & 0x2000) != 0;
    // This count drives the loop that fills headers.sections, so it is bounded before any entry is
    // stored.
    if (sections > peMaxSections)
        return PeRead::malformed;

    // Both forms keep the subsystem at 68; the directories follow the
    // longer image base and stack fields of PE32+.
    unsigned char optional[240];
    if (optionalSize < 2)
        return PeRead::malformed;
    // A PE32+ header with its usual 16 directories takes 112 + 16 * 8 = 240 bytes, the buffer's
    // size. A shorter header is read only to its stated size, and what a longer one adds is not
    // needed.
    std::size_t take = optionalSize < sizeof optional ? optionalSize : sizeof optional;
    std::uint64_t optionalOffset = static_cast<std::uint64_t>(peOffset) + 4 + fileHeaderSize;
    if (!readAt(source, optionalOffset, optional, take))
        return PeRead::truncated;
    std::uint16_t magic = le16(optional);
    if (magic != 0x10b && magic != 0x20b)
        return PeRead::malformed;
    headers.plus = magic == 0x20b;
    std::size_t countAt = headers.plus ? 108 : 92;
    // The directory count lies beyond the fields at 60 and 68, so this one test also proves that
    // those were read.
    if (take < countAt + 4)
        return PeRead::malformed;
    headers.subsystem = le16(optional + 68);
    headers.headersSize = le32(optional + 60);
    std::uint32_t directories = le32(optional + countAt);
    std::size_t directoryAt = countAt + 4;
    // A directory is taken only when the count claims it and its eight bytes were read. Otherwise
    // its address stays zero, which the walks below take for no table.
    if (directories > 0 && take >= directoryAt + 8)
        headers.exports = {le32(optional + directoryAt), le32(optional + directoryAt + 4)};
    if (directories > 1 && take >= directoryAt + 16)
        headers.imports = {le32(optional + directoryAt + 8), le32(optional + directoryAt + 12)};

    // The section table starts after the stated optional size, not after the bytes taken. With the
    // signature at 128 and an optional size of 224, it starts at 128 + 4 + 20 + 224 = 376.
    std::uint64_t tableOffset = optionalOffset + optionalSize;
    for (int i = 0; i < sections; ++i) {
        unsigned char entry[sectionHeaderSize];
        if (!readAt(source, tableOffset + sectionHeaderSize * static_cast<unsigned>(i), entry,
                    sizeof entry))
            return PeRead::truncated;
        PeSection& section = headers.sections[i];
        section.virtualSize = le32(entry + 8);
        section.virtualAddress = le32(entry + 12);
        section.rawSize = le32(entry + 16);
        section.rawOffset = le32(entry + 20);
    }
    // Set last, so the count never covers entries that were not read.
    headers.sectionCount = sections;
    return PeRead::ok;
}

// Succeeds only when all length bytes lie in one section's stored part, or in the headers. Take a
// section at address 0x1000, raw offset 0x400, raw size 0x200 and virtual size 0x180: address
// 0x1010 gives offset 0x410, but four bytes at 0x117e fail because only two remain. The offset is
// not compared with the file's size, so the read that follows can still fail.
bool peRvaToOffset(const PeHeaders& headers, std::uint32_t rva, std::uint32_t length,
                   std::uint64_t& offset)
{
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& section = headers.sections[i];
        // Only what the file holds: the rest of a section is zero-filled memory.
        std::uint32_t span = section.rawSize;
        if (section.virtualSize != 0 && section.virtualSize < span)
            span = section.virtualSize;
        // The tests subtract instead of adding, so a huge address or length cannot wrap past 32
        // bits; each subtraction relies on the test before it.
        if (rva >= section.virtualAddress && rva - section.virtualAddress < span &&
            length <= span - (rva - section.virtualAddress)) {
            offset = static_cast<std::uint64_t>(section.rawOffset) + (rva - section.virtualAddress);
            return true;
        }
    }
    // The headers are mapped at the start of the image as they lie in the file, so here the
    // address is the offset.
    if (rva < headers.headersSize && length <= headers.headersSize - rva) {
        offset = rva;
        return true;
    }
    return false;
}

// True means that the end was reached or that names is full, with more set. False means an
// unreadable descriptor or name, or no end within the limit; the names counted so far stay filled.
bool readPeImports(const ByteSource& source, const PeHeaders& headers, PeImports& imports)
{
    imports.count = 0;
    imports.more = false;
    if (headers.imports.rva == 0)
        return true;
    for (int i = 0; i < maxImportDescriptors; ++i) {
        std::uint64_t offset;
        unsigned char descriptor[importDescriptorSize];
        std::uint32_t rva = headers.imports.rva + static_cast<std::uint32_t>(importDescriptorSize) *
                                                      static_cast<std::uint32_t>(i);
        // The sum is 32 bits wide; a result below the table's start means that it wrapped.
        if (rva < headers.imports.rva)
            return false;
        if (!peRvaToOffset(headers, rva, importDescriptorSize, offset) ||
            !readAt(source, offset, descriptor, sizeof descriptor))
            return false;
        std::uint32_t name = le32(descriptor + 12);
        std::uint32_t firstThunk = le32(descriptor + 16);
        if (name == 0 || firstThunk == 0)
            return true;
        // Tested after the end marker, so a table of exactly peMaxImports libraries leaves more
        // false.
        if (imports.count == peMaxImports) {
            imports.more = true;
            return true;
        }
        if (!readRvaString(source, headers, name, imports.names[imports.count], peNameCapacity))
            return false;
        ++imports.count;
    }
    return false;
}

// Walks the name table in order. Position i of a matching name selects entry i of the ordinal
// table, and that value indexes the function table.
PeExport findPeExport(const ByteSource& source, const PeHeaders& headers, const char* name)
{
    if (headers.exports.rva == 0)
        return PeExport::noTable;
    std::uint64_t offset;
    unsigned char directory[exportDirectorySize];
    if (!peRvaToOffset(headers, headers.exports.rva, exportDirectorySize, offset) ||
        !readAt(source, offset, directory, sizeof directory))
        return PeExport::unreadable;
    std::uint32_t functionCount = le32(directory + 20);
    std::uint32_t nameCount = le32(directory + 24);
    std::uint32_t functions = le32(directory + 28);
    std::uint32_t names = le32(directory + 32);
    std::uint32_t ordinals = le32(directory + 36);
    // Every name entry must lie in the file: that bounds the walk by its size.
    std::uint64_t ignored;
    // The cap of 2^28 names keeps nameCount * 4 at 2^30 or less, so the products fit in 32 bits.
    // Once both tables are known to fit, the additions in the loop cannot wrap either.
    if (nameCount != 0 &&
        (nameCount > (1u << 28) || !peRvaToOffset(headers, names, nameCount * 4, ignored) ||
         !peRvaToOffset(headers, ordinals, nameCount * 2, ignored)))
        return PeExport::unreadable;
    std::size_t nameLength = std::strlen(name);
    char candidate[peNameCapacity];
    // The candidate needs room for the name and its terminator; a longer name is reported missing
    // without a search.
    if (nameLength >= sizeof candidate)
        return PeExport::missing;
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        std::uint32_t nameRva;
        if (!readRva32(source, headers, names + 4 * i, nameRva))
            return PeExport::unreadable;
        // Reading one byte past the name's length tells equal from longer.
        std::uint64_t at;
        if (!peRvaToOffset(headers, nameRva, 1, at))
            return PeExport::unreadable;
        std::size_t want = nameLength + 1;
        // Must come before the subtraction below, which would wrap for an offset past the end of
        // the file.
        if (at >= source.size)
            return PeExport::unreadable;
        if (want > source.size - at)
            want = static_cast<std::size_t>(source.size - at);
        if (!readAt(source, at, candidate, want))
            return PeExport::unreadable;
        // The comparison includes the terminator: a search for "ab" fails on "abc" at the third
        // byte. A read cut short by the end of the file cannot be a match.
        if (want != nameLength + 1 || std::memcmp(candidate, name, nameLength + 1) != 0)
            continue;
        unsigned char ordinalBytes[2];
        std::uint64_t ordinalAt;
        if (!peRvaToOffset(headers, ordinals + 2 * i, 2, ordinalAt) ||
            !readAt(source, ordinalAt, ordinalBytes, 2))
            return PeExport::unreadable;
        std::uint32_t ordinal = le16(ordinalBytes);
        // The stored value is a plain index, without the directory's ordinal base, so it is
        // compared with the function count directly.
        if (ordinal >= functionCount)
            return PeExport::missing;
        std::uint32_t address;
        if (!readRva32(source, headers, functions + 4 * ordinal, address))
            return PeExport::unreadable;
        return address != 0 ? PeExport::found : PeExport::missing;
    }
    return PeExport::missing;
}

const char* peWidthName(const PeHeaders& headers)
{
    return headers.plus ? "64-bit" : "32-bit";
}

// An unknown machine is written into scratch, as 0x01c0 becomes "machine 0x01c0", so the result
// must not outlive the caller's array.
const char* peMachineName(std::uint16_t machine, char (&scratch)[24])
{
    if (machine == peMachineI386)
        return "i386";
    if (machine == peMachineAmd64)
        return "x86-64";
    std::snprintf(scratch, sizeof scratch, "machine 0x%04x", static_cast<unsigned>(machine));
    return scratch;
}
