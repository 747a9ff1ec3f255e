/*
 * Walks the import and export directories of an image straight from its file. Each address in them
 * is an RVA, turned into a file offset by peRvaToOffset before anything is read, and an RVA with
 * no file data behind it makes the read fail. For imports, readPeImports yields the libraries and
 * their lookup tables, whose entries readPeThunk then decodes one index at a time. For exports,
 * both lookups first load the directory through readExportTable and end in functionAt, which
 * decides whether the function is present.
 */
#include "pe_imports.h"

#include <cstring>

namespace {

constexpr std::size_t importDescriptorSize = 20;
constexpr std::size_t exportDirectorySize = 40;
// A walk that runs past this many descriptors is a hostile file, not a program.
constexpr int maxImportDescriptors = 4096;

bool readAt(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    return source.read(source, offset, out, length);
}

// value is written only on success; callers must not use it after false.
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

// out is made empty first, so a failed address translation still leaves a terminated string.
// capacity must be at least 1.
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

// An image without an import directory succeeds with a count of 0. On false, count still tells how
// many libraries were stored before the failure.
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
        // The sum is 32 bits wide: a directory near the top of the address range would wrap round
        // to low addresses, and a wrapped sum is smaller than its start.
        if (rva < headers.imports.rva)
            return false;
        if (!peRvaToOffset(headers, rva, importDescriptorSize, offset) ||
            !readAt(source, offset, descriptor, sizeof descriptor))
            return false;
        std::uint32_t name = le32(descriptor + 12);
        std::uint32_t firstThunk = le32(descriptor + 16);
        if (name == 0 || firstThunk == 0)
            return true;
        // Tested only after the end test, so 64 libraries followed by the end leave more false,
        // and a 65th descriptor sets it.
        if (imports.count == peMaxImports) {
            imports.more = true;
            return true;
        }
        if (!readRvaString(source, headers, name, imports.names[imports.count], peNameCapacity))
            return false;
        std::uint32_t original = le32(descriptor);
        imports.lookups[imports.count] = original != 0 ? original : firstThunk;
        ++imports.count;
    }
    return false;
}

PeThunk readPeThunk(const ByteSource& source, const PeHeaders& headers, std::uint32_t lookupRva,
                    std::uint32_t index, PeImportEntry& entry)
{
    // Clears the fields that do not belong to the kind returned, so nothing stays from an earlier
    // call with the same entry.
    entry = {};
    std::uint32_t size = headers.plus ? 8 : 4;
    // Keeps lookupRva + index * size within 32 bits. With lookupRva 0xfffffff0 and 4-byte entries
    // the quotient is 15 / 4 = 3: index 3 gives 0xfffffffc, index 4 is refused.
    if (index > (0xffffffffu - lookupRva) / size)
        return PeThunk::unreadable;
    std::uint64_t offset;
    unsigned char bytes[8];
    if (!peRvaToOffset(headers, lookupRva + index * size, size, offset) ||
        !readAt(source, offset, bytes, size))
        return PeThunk::unreadable;
    std::uint64_t value = headers.plus ? le64(bytes) : le32(bytes);
    if (value == 0)
        return PeThunk::end;
    // The top bit of an entry marks an import by ordinal: bit 63 in PE32+, bit 31 in PE32. The low
    // 16 bits then hold the ordinal.
    std::uint64_t ordinalFlag = headers.plus ? 1ull << 63 : 1ull << 31;
    if (value & ordinalFlag) {
        entry.ordinal = static_cast<std::uint16_t>(value & 0xffff);
        return PeThunk::byOrdinal;
    }
    // Masked to 31 bits, so nameRva + 2 below cannot overflow. The name follows the 2-byte hint
    // and is translated on its own, as its length is not known yet.
    std::uint32_t nameRva = static_cast<std::uint32_t>(value & 0x7fffffff);
    unsigned char hint[2];
    if (!peRvaToOffset(headers, nameRva, 2, offset) || !readAt(source, offset, hint, 2) ||
        !peRvaToOffset(headers, nameRva + 2, 1, offset))
        return PeThunk::unreadable;
    entry.hint = le16(hint);
    switch (readStringChecked(source, offset, entry.name, sizeof entry.name)) {
    case StringRead::ok:
        return PeThunk::byName;
    case StringRead::tooLong:
        return PeThunk::nameTooLong;
    case StringRead::unterminated:
        break;
    }
    return PeThunk::unreadable;
}

namespace {

struct ExportTable {
    std::uint32_t base;
    std::uint32_t functionCount;
    std::uint32_t nameCount;
    std::uint32_t functions;
    std::uint32_t names;
    std::uint32_t ordinals;
};

// found here means only that the directory was read, not that any export matches. The function
// table is not checked as a whole; functionAt checks the one entry it needs.
PeExport readExportTable(const ByteSource& source, const PeHeaders& headers, ExportTable& table)
{
    if (headers.exports.rva == 0)
        return PeExport::noTable;
    std::uint64_t offset;
    unsigned char directory[exportDirectorySize];
    if (!peRvaToOffset(headers, headers.exports.rva, exportDirectorySize, offset) ||
        !readAt(source, offset, directory, sizeof directory))
        return PeExport::unreadable;
    table.base = le32(directory + 16);
    table.functionCount = le32(directory + 20);
    table.nameCount = le32(directory + 24);
    table.functions = le32(directory + 28);
    table.names = le32(directory + 32);
    table.ordinals = le32(directory + 36);
    // Every name entry must lie in the file: that bounds each walk by its size.
    std::uint64_t ignored;
    // A table that exports by ordinal alone may have no names, so its name tables are not looked
    // at. The limit on nameCount keeps the products in 32 bits: 2^28 * 4 is 2^30.
    if (table.nameCount != 0 &&
        (table.nameCount > (1u << 28) ||
         !peRvaToOffset(headers, table.names, table.nameCount * 4, ignored) ||
         !peRvaToOffset(headers, table.ordinals, table.nameCount * 2, ignored)))
        return PeExport::unreadable;
    return PeExport::found;
}

// The function at a table index: present when its address is not zero.
PeExport functionAt(const ByteSource& source, const PeHeaders& headers, const ExportTable& table,
                    std::uint32_t index)
{
    // index counts from 0, with the base already taken off. Ordinals may have gaps, and a gap
    // shows as a zero address.
    if (index >= table.functionCount)
        return PeExport::missing;
    // Keeps functions + 4 * index from wrapping round.
    if (index > (0xffffffffu - table.functions) / 4)
        return PeExport::unreadable;
    std::uint32_t address;
    if (!readRva32(source, headers, table.functions + 4 * index, address))
        return PeExport::unreadable;
    return address != 0 ? PeExport::found : PeExport::missing;
}

enum class Order { before, equal, after, unreadable };

// name against the table's name at index, as strcmp orders them.
Order compareName(const ByteSource& source, const PeHeaders& headers, const ExportTable& table,
                  std::uint32_t index, const char* name, std::size_t nameLength)
{
    std::uint32_t nameRva;
    std::uint64_t at;
    if (!readRva32(source, headers, table.names + 4 * index, nameRva) ||
        !peRvaToOffset(headers, nameRva, 1, at) || at >= source.size)
        return Order::unreadable;
    char candidate[peFunctionNameCapacity];
    // One byte more than name, for its terminating zero. findPeExport has refused names of
    // peFunctionNameCapacity bytes or more, so this fits candidate. Near the end of the file only
    // what is left is read.
    std::size_t want = nameLength + 1;
    if (want > source.size - at)
        want = static_cast<std::size_t>(source.size - at);
    if (!readAt(source, at, candidate, want))
        return Order::unreadable;
    for (std::size_t k = 0; k < want; ++k) {
        // Compared as unsigned bytes, as strcmp does; signed ones would sort bytes from 0x80 up
        // before the letters and mislead the search. "Abc" against "Ab" differs at k = 2, 'c'
        // against 0, and gives after.
        unsigned char mine = static_cast<unsigned char>(name[k]);
        unsigned char theirs = static_cast<unsigned char>(candidate[k]);
        if (mine != theirs)
            return mine < theirs ? Order::before : Order::after;
        if (mine == 0)
            return Order::equal;
    }
    return Order::unreadable;  // the file ends inside the name
}

// The name and ordinal tables run in parallel: the 16-bit value at nameIndex is an index into the
// function table, without the base. If entry 7 holds 3, name 7 is function 3, whose ordinal is
// base + 3.
PeExport exportByIndex(const ByteSource& source, const PeHeaders& headers, const ExportTable& table,
                       std::uint32_t nameIndex)
{
    unsigned char ordinalBytes[2];
    std::uint64_t ordinalAt;
    if (!peRvaToOffset(headers, table.ordinals + 2 * nameIndex, 2, ordinalAt) ||
        !readAt(source, ordinalAt, ordinalBytes, 2))
        return PeExport::unreadable;
    return functionAt(source, headers, table, le16(ordinalBytes));
}

}  // namespace

PeExport findPeExport(const ByteSource& source, const PeHeaders& headers, const char* name, int hint)
{
    ExportTable table;
    PeExport read = readExportTable(source, headers, table);
    if (read != PeExport::found)
        return read;
    std::size_t nameLength = std::strlen(name);
    if (nameLength >= peFunctionNameCapacity)
        return PeExport::missing;
    // A hint is only a guess: one out of range, unreadable or naming another function falls
    // through to the search.
    if (hint >= 0 && static_cast<std::uint32_t>(hint) < table.nameCount) {
        Order order = compareName(source, headers, table, static_cast<std::uint32_t>(hint), name,
                                  nameLength);
        if (order == Order::equal)
            return exportByIndex(source, headers, table, static_cast<std::uint32_t>(hint));
    }
    std::uint32_t low = 0;
    std::uint32_t high = table.nameCount;  // one past the last candidate
    // The name, if present, lies in [low, high). With five names middle is 2; after sets low to 3
    // and the next middle is 4. The range shrinks each turn, so the loop ends even on an unsorted
    // table.
    while (low < high) {
        std::uint32_t middle = low + (high - low) / 2;
        switch (compareName(source, headers, table, middle, name, nameLength)) {
        case Order::equal:
            return exportByIndex(source, headers, table, middle);
        case Order::before:
            high = middle;
            break;
        case Order::after:
            low = middle + 1;
            break;
        case Order::unreadable:
            return PeExport::unreadable;
        }
    }
    return PeExport::missing;
}

PeExport findPeOrdinal(const ByteSource& source, const PeHeaders& headers, std::uint16_t ordinal)
{
    ExportTable table;
    PeExport read = readExportTable(source, headers, table);
    if (read != PeExport::found)
        return read;
    // Must come before the subtraction, which would wrap. With base 3, ordinal 5 is index 2.
    if (ordinal < table.base)
        return PeExport::missing;
    return functionAt(source, headers, table, ordinal - table.base);
}
