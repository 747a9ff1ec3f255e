/*
 * Reads the headers, dynamic entries and symbols of little-endian ELF files by fixed byte offsets,
 * choosing the 32- or 64-bit layout as it goes. readElfHeaders must succeed first: it fills the
 * ElfHeaders that the other readers take. readElfDynamic turns virtual addresses into file offsets
 * through the load segments, while findElfExport goes by section headers, which hold file offsets
 * already. Offsets from the file are compared with the source's size before anything is added to
 * them, so that a huge one cannot wrap round to an early place in the file.
 */
#include "elf_image.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t ptLoad = 1;
constexpr std::uint32_t ptDynamic = 2;
constexpr std::uint32_t ptInterp = 3;
constexpr std::uint64_t dtNull = 0;
constexpr std::uint64_t dtNeeded = 1;
constexpr std::uint64_t dtStrtab = 5;
constexpr std::uint64_t dtRpath = 15;
constexpr std::uint64_t dtRunpath = 29;
constexpr std::uint32_t shtDynsym = 11;
// Real images hold a dozen program headers and a few hundred dynamic
// entries; far larger counts are a hostile file.
constexpr unsigned maxProgramHeaders = 1024;
// A longer dynamic segment is read up to this many entries and the rest ignored, whereas a symbol
// count above maxSymbols makes the lookup unreadable.
constexpr unsigned maxDynamicEntries = 65536;
constexpr std::uint64_t maxSymbols = 1u << 24;

bool readAt(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    return source.read(source, offset, out, length);
}

// The file offset of length bytes at a virtual address, through the loaded
// segments.
bool addressToOffset(const ElfHeaders& headers, std::uint64_t address, std::uint64_t length,
                     std::uint64_t& offset)
{
    // Subtracting only after the first comparison, and comparing length with what remains, keeps
    // the arithmetic from wrapping. With a segment at address 0x401000, file offset 0x1000 and
    // file size 0x500, address 0x401200 gives offset 0x1200. An address past the file size, such
    // as zero-filled memory, has no bytes in the file and fails.
    for (int i = 0; i < headers.loadCount; ++i) {
        const ElfLoad& load = headers.loads[i];
        if (address >= load.address && address - load.address < load.fileSize &&
            length <= load.fileSize - (address - load.address)) {
            offset = load.fileOffset + (address - load.address);
            return true;
        }
    }
    return false;
}

// Both halves of a dynamic entry have the width of the class, 8 or 4 bytes; the narrower is
// widened so that callers handle one type.
std::uint64_t word(const ElfHeaders& headers, const unsigned char* at)
{
    return headers.is64 ? le64(at) : le32(at);
}

}  // namespace

ElfRead readElfHeaders(const ByteSource& source, ElfHeaders& headers)
{
    headers = {};
    unsigned char ident[16];
    // Four bytes are read first so that a shorter file counts as notElf, and only one with the
    // signature can be truncated. The literal is split because the E would otherwise be taken as
    // another digit of the hex escape.
    if (!readAt(source, 0, ident, 4) || std::memcmp(ident, "\x7f" "ELF", 4) != 0)
        return ElfRead::notElf;
    if (!readAt(source, 0, ident, sizeof ident))
        return ElfRead::truncated;
    if (ident[4] != 1 && ident[4] != 2)
        return ElfRead::malformed;
    // Set before the byte order is judged, so the width is known even when bigEndian is returned.
    headers.is64 = ident[4] == 2;
    if (ident[5] == 2)
        return ElfRead::bigEndian;
    if (ident[5] != 1)
        return ElfRead::malformed;
    unsigned char file[64];
    std::size_t fileSize = headers.is64 ? 64 : 52;
    if (!readAt(source, 0, file, fileSize))
        return ElfRead::truncated;
    headers.type = le16(file + 16);
    headers.machine = le16(file + 18);
    std::uint64_t programOffset = headers.is64 ? le64(file + 32) : le32(file + 28);
    headers.sectionOffset = headers.is64 ? le64(file + 40) : le32(file + 32);
    // From here both classes have the same run of 16-bit fields: program entry size and count,
    // then section entry size and count. Only its start differs, since addresses and offsets
    // before it are wider in 64-bit files.
    const unsigned char* counts = file + (headers.is64 ? 54 : 42);
    std::uint16_t programEntrySize = le16(counts);
    std::uint16_t programCount = le16(counts + 2);
    headers.sectionEntrySize = le16(counts + 4);
    headers.sectionCount = le16(counts + 6);

    std::size_t wantedEntrySize = headers.is64 ? 56 : 32;
    // No program headers is valid, as in an object file; the entry size then means nothing and is
    // not checked. The section fields are already filled, so findElfExport still works.
    if (programCount == 0)
        return ElfRead::ok;
    if (programEntrySize != wantedEntrySize || programCount > maxProgramHeaders)
        return ElfRead::malformed;
    for (unsigned i = 0; i < programCount; ++i) {
        unsigned char entry[56];
        if (programOffset > source.size ||
            !readAt(source, programOffset + wantedEntrySize * i, entry, wantedEntrySize))
            return ElfRead::truncated;
        std::uint32_t type = le32(entry);
        // The 64-bit entry keeps its flags right after the type, which moves the offset to byte 8;
        // in the 32-bit entry it follows the type at byte 4.
        std::uint64_t offset = headers.is64 ? le64(entry + 8) : le32(entry + 4);
        std::uint64_t address = headers.is64 ? le64(entry + 16) : le32(entry + 8);
        std::uint64_t size = headers.is64 ? le64(entry + 32) : le32(entry + 16);
        if (type == ptInterp && !headers.interpreter) {
            headers.interpreter = true;
            headers.interpreterOffset = offset;
        }
        if (type == ptDynamic && !headers.dynamic) {
            headers.dynamic = true;
            headers.dynamicOffset = offset;
            headers.dynamicSize = size;
        }
        // Load segments past elfMaxLoads are dropped; an address inside one then finds no offset,
        // and readElfDynamic returns false for a string there.
        if (type == ptLoad && headers.loadCount < elfMaxLoads)
            headers.loads[headers.loadCount++] = {offset, address, size};
    }
    return ElfRead::ok;
}

bool readElfDynamic(const ByteSource& source, const ElfHeaders& headers, ElfDynamic& dynamic)
{
    // Resets only counts, flags and first bytes, as the struct's buffers take some 80 KB. Slots of
    // needed from neededCount on may hold old text and must not be read.
    dynamic.neededCount = 0;
    dynamic.more = false;
    dynamic.hasRpath = dynamic.hasRunpath = false;
    dynamic.rpath[0] = dynamic.runpath[0] = '\0';
    dynamic.beyondCapacity = false;
    // An image without a dynamic segment needs no libraries: success with everything empty.
    if (!headers.dynamic)
        return true;
    if (headers.dynamicOffset > source.size)
        return false;
    std::size_t entrySize = headers.is64 ? 16 : 8;
    std::uint64_t entries = headers.dynamicSize / entrySize;
    if (entries > maxDynamicEntries)
        entries = maxDynamicEntries;

    // The string table's address comes first, wherever its entry stands.
    std::uint64_t strtab = 0;
    bool haveStrtab = false;
    std::uint64_t count = 0;
    // Leaves count at the index of the DT_NULL entry, or at entries when there is none, so the
    // second pass stops where this one did.
    for (; count < entries; ++count) {
        unsigned char entry[16];
        if (!readAt(source, headers.dynamicOffset + count * entrySize, entry, entrySize))
            return false;
        std::uint64_t tag = word(headers, entry);
        std::uint64_t value = word(headers, entry + entrySize / 2);
        if (tag == dtNull)
            break;
        if (tag == dtStrtab && !haveStrtab) {
            strtab = value;
            haveStrtab = true;
        }
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        unsigned char entry[16];
        if (!readAt(source, headers.dynamicOffset + i * entrySize, entry, entrySize))
            return false;
        std::uint64_t tag = word(headers, entry);
        std::uint64_t value = word(headers, entry + entrySize / 2);
        char* field = nullptr;
        std::size_t capacity = 0;
        bool needed = tag == dtNeeded;
        if (needed) {
            // Goes on rather than stopping, because a run path may still follow the surplus names.
            if (dynamic.neededCount == elfMaxNeeded) {
                dynamic.more = true;
                continue;
            }
            field = dynamic.needed[dynamic.neededCount];
            capacity = elfNameCapacity;
        } else if (tag == dtRpath && !dynamic.hasRpath) {
            dynamic.hasRpath = true;
            field = dynamic.rpath;
            capacity = sizeof dynamic.rpath;
        } else if (tag == dtRunpath && !dynamic.hasRunpath) {
            dynamic.hasRunpath = true;
            field = dynamic.runpath;
            capacity = sizeof dynamic.runpath;
        } else {
            continue;
        }
        std::uint64_t offset;
        // The value is an offset into the string table, whose own address is virtual, so the sum
        // must be mapped to the file. Only the first byte is checked against a segment here. A
        // missing table fails only once an entry needs a string from it.
        if (!haveStrtab || strtab + value < strtab || !addressToOffset(headers, strtab + value, 1, offset))
            return false;
        switch (readStringChecked(source, offset, field, capacity)) {
        case StringRead::ok:
            // A name that is too long does not advance the count, so the next one takes its slot
            // and needed stays without gaps.
            dynamic.neededCount += needed ? 1 : 0;
            break;
        case StringRead::tooLong:
            dynamic.beyondCapacity = true;
            break;
        case StringRead::unterminated:
            return false;
        }
    }
    return true;
}

ElfExport findElfExport(const ByteSource& source, const ElfHeaders& headers, const char* name)
{
    std::size_t entrySize = headers.is64 ? 64 : 40;
    if (headers.sectionCount == 0 || headers.sectionEntrySize != entrySize)
        return headers.sectionCount == 0 ? ElfExport::noTable : ElfExport::unreadable;
    if (headers.sectionOffset > source.size)
        return ElfExport::unreadable;
    unsigned char symbols[64];
    bool haveSymbols = false;
    // haveSymbols is tested before the next read, so symbols still holds the matching header after
    // the loop.
    for (unsigned i = 0; i < headers.sectionCount && !haveSymbols; ++i) {
        if (!readAt(source, headers.sectionOffset + entrySize * i, symbols, entrySize))
            return ElfExport::unreadable;
        haveSymbols = le32(symbols + 4) == shtDynsym;
    }
    if (!haveSymbols)
        return ElfExport::noTable;
    std::uint64_t symbolOffset = headers.is64 ? le64(symbols + 24) : le32(symbols + 16);
    std::uint64_t symbolBytes = headers.is64 ? le64(symbols + 32) : le32(symbols + 20);
    // The symbol table's link field is the index of the section with its names.
    std::uint32_t link = le32(symbols + (headers.is64 ? 40 : 24));
    std::size_t symbolSize = headers.is64 ? 24 : 16;
    unsigned char strings[64];
    if (link >= headers.sectionCount ||
        !readAt(source, headers.sectionOffset + entrySize * link, strings, entrySize))
        return ElfExport::unreadable;
    std::uint64_t stringOffset = headers.is64 ? le64(strings + 24) : le32(strings + 16);
    std::uint64_t stringBytes = headers.is64 ? le64(strings + 32) : le32(strings + 20);
    if (stringOffset > source.size || stringBytes > source.size - stringOffset)
        return ElfExport::unreadable;
    std::uint64_t count = symbolBytes / symbolSize;
    if (count > maxSymbols)
        return ElfExport::unreadable;

    std::size_t nameLength = std::strlen(name);
    char candidate[elfNameCapacity];
    // A name that does not fit the buffer with its NUL is reported missing without a search.
    if (nameLength >= sizeof candidate)
        return ElfExport::missing;
    for (std::uint64_t i = 0; i < count; ++i) {
        unsigned char symbol[24];
        if (symbolOffset > source.size ||
            !readAt(source, symbolOffset + i * symbolSize, symbol, symbolSize))
            return ElfExport::unreadable;
        std::uint32_t nameAt = le32(symbol);
        unsigned char info = symbol[headers.is64 ? 4 : 12];
        std::uint16_t sectionIndex = le16(symbol + (headers.is64 ? 6 : 14));
        // The high four bits are the binding, the low four the type: 0x12 gives 1, a global
        // function, and 0x22 gives 2, a weak one.
        unsigned binding = info >> 4;
        // Undefined symbols are imports; local ones are not seen by dlsym.
        if (sectionIndex == 0 || (binding != 1 && binding != 2))
            continue;
        // Too few bytes are left in the string table for name and its NUL, so this symbol cannot
        // match; it is skipped rather than failing the lookup.
        if (nameAt >= stringBytes || nameLength + 1 > stringBytes - nameAt)
            continue;
        if (!readAt(source, stringOffset + nameAt, candidate, nameLength + 1))
            return ElfExport::unreadable;
        // Comparing the NUL as well keeps a longer symbol that merely begins with name from
        // matching.
        if (std::memcmp(candidate, name, nameLength + 1) == 0)
            return ElfExport::found;
    }
    return ElfExport::missing;
}

const char* elfWidthName(const ElfHeaders& headers)
{
    return headers.is64 ? "64-bit" : "32-bit";
}

// The result may point into scratch, which must then outlive its use. The longest text, "machine
// 65535", takes 14 bytes with its NUL.
const char* elfMachineName(std::uint16_t machine, char (&scratch)[24])
{
    if (machine == elfMachineI386)
        return "i386";
    if (machine == elfMachineX8664)
        return "x86-64";
    if (machine == elfMachineAarch64)
        return "aarch64";
    std::snprintf(scratch, sizeof scratch, "machine %u", static_cast<unsigned>(machine));
    return scratch;
}
