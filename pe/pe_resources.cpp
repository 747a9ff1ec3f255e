#include "pe_resources.h"

#include <initializer_list>

namespace {

constexpr std::uint32_t directoryHeaderSize = 16;
constexpr std::uint32_t directoryEntrySize = 8;
constexpr std::uint32_t dataEntrySize = 16;
constexpr std::uint32_t subdirectoryFlag = 0x80000000u;

bool readAt(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    return source.read(source, offset, out, length);
}

// The entry of the directory at `at` (an offset into the resource section)
// whose numeric identifier is id; its OffsetToData field in `target`.
PeResourceFind findEntry(const ByteSource& source, const PeHeaders& headers, std::uint32_t at,
                         std::uint32_t id, std::uint32_t& target)
{
    const std::uint32_t base = headers.resources.rva;
    std::uint64_t offset;
    unsigned char header[directoryHeaderSize];
    if (at > headers.resources.size || base + at < base ||
        !peRvaToOffset(headers, base + at, directoryHeaderSize, offset) ||
        !readAt(source, offset, header, sizeof header))
        return PeResourceFind::unreadable;
    // Named entries come first, then those with numeric identifiers.
    const std::uint32_t named = le16(header + 12);
    const std::uint32_t numbered = le16(header + 14);
    for (std::uint32_t i = named; i < named + numbered; ++i) {
        unsigned char entry[directoryEntrySize];
        if (!readAt(source, offset + directoryHeaderSize + directoryEntrySize * i, entry,
                    sizeof entry))
            return PeResourceFind::unreadable;
        if (le32(entry) == id) {
            target = le32(entry + 4);
            return PeResourceFind::found;
        }
    }
    return PeResourceFind::missing;
}

}  // namespace

PeResourceFind findPeResource(const ByteSource& source, const PeHeaders& headers,
                              std::uint16_t type, std::uint16_t name, PeResourceData& data)
{
    data = {};
    if (headers.resources.rva == 0)
        return PeResourceFind::missing;
    // Type, then name: each must lead to a directory further on.
    std::uint32_t at = 0;
    for (std::uint16_t id : {type, name}) {
        std::uint32_t target;
        PeResourceFind find = findEntry(source, headers, at, id, target);
        if (find != PeResourceFind::found)
            return find;
        if ((target & subdirectoryFlag) == 0 || (target & ~subdirectoryFlag) <= at)
            return PeResourceFind::unreadable;
        at = target & ~subdirectoryFlag;
    }
    // The first language holds the data entry.
    std::uint64_t offset;
    unsigned char header[directoryHeaderSize];
    const std::uint32_t base = headers.resources.rva;
    if (at > headers.resources.size || base + at < base ||
        !peRvaToOffset(headers, base + at, directoryHeaderSize + directoryEntrySize, offset) ||
        !readAt(source, offset, header, sizeof header))
        return PeResourceFind::unreadable;
    if (le16(header + 12) + le16(header + 14) == 0)
        return PeResourceFind::missing;
    unsigned char entry[directoryEntrySize];
    if (!readAt(source, offset + directoryHeaderSize, entry, sizeof entry))
        return PeResourceFind::unreadable;
    const std::uint32_t dataAt = le32(entry + 4);
    unsigned char dataEntry[dataEntrySize];
    if ((dataAt & subdirectoryFlag) != 0 || dataAt > headers.resources.size ||
        base + dataAt < base ||
        !peRvaToOffset(headers, base + dataAt, dataEntrySize, offset) ||
        !readAt(source, offset, dataEntry, sizeof dataEntry))
        return PeResourceFind::unreadable;
    const std::uint32_t rva = le32(dataEntry);
    data.size = le32(dataEntry + 4);
    if (!peRvaToOffset(headers, rva, data.size, data.offset) || data.offset + data.size > source.size) {
        data = {};
        return PeResourceFind::unreadable;
    }
    return PeResourceFind::found;
}
