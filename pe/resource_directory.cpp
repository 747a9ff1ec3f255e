#include "resource_directory.h"

namespace {

constexpr std::uint32_t highBit = 0x80000000u;

bool inSource(const ByteSource& source, std::uint64_t offset, std::uint64_t length)
{
    return offset <= source.size && length <= source.size - offset;
}

bool readAt(const ResourceDirectory& directory, std::uint64_t offset, unsigned char* out,
            std::size_t length)
{
    return directory.source->read(*directory.source, offset, out, length);
}

}  // namespace

ResourceDirectory resourceDirectory(const ByteSource& source, const PeHeaders& headers)
{
    return ResourceDirectory{&source, &headers, headers.resources.rva, headers.resources.size};
}

bool resourceRootSpan(const ResourceDirectory& directory, std::uint64_t& offset,
                      std::uint32_t& length)
{
    return peRvaSpan(*directory.headers, directory.rva, offset, length) &&
           inSource(*directory.source, offset, length);
}

bool resourceMappedAt(const ResourceDirectory& directory, std::uint32_t at, std::uint32_t length,
                      std::uint64_t& offset)
{
    const std::uint32_t rva = directory.rva + at;
    return at <= directory.size && rva >= directory.rva &&
           peRvaToOffset(*directory.headers, rva, length, offset);
}

bool readResourceTable(const ResourceDirectory& directory, std::uint64_t offset,
                       ResourceTable& table)
{
    unsigned char header[resourceTableHeaderSize];
    if (!readAt(directory, offset, header, sizeof header))
        return false;
    table = ResourceTable{offset, le16(header + 12), le16(header + 14)};
    return true;
}

bool readResourceEntry(const ResourceDirectory& directory, const ResourceTable& table,
                       std::uint32_t i, ResourceEntry& entry)
{
    unsigned char bytes[resourceEntrySize];
    const std::uint64_t at =
        table.offset + resourceTableHeaderSize + std::uint64_t{resourceEntrySize} * i;
    if (!readAt(directory, at, bytes, sizeof bytes))
        return false;
    entry = ResourceEntry{le32(bytes), le32(bytes + 4)};
    return true;
}

bool resourceKeyNamed(const ResourceEntry& entry)
{
    return (entry.key & highBit) != 0;
}

std::uint32_t resourceNameAt(const ResourceEntry& entry)
{
    return entry.key & ~highBit;
}

bool resourceTargetIsTable(const ResourceEntry& entry)
{
    return (entry.target & highBit) != 0;
}

std::uint32_t resourceTargetAt(const ResourceEntry& entry)
{
    return entry.target & ~highBit;
}

bool readResourceDataEntry(const ResourceDirectory& directory, std::uint64_t offset,
                           ResourceDataEntry& data)
{
    unsigned char bytes[resourceDataEntrySize];
    if (!readAt(directory, offset, bytes, sizeof bytes))
        return false;
    data = ResourceDataEntry{le32(bytes), le32(bytes + 4), le32(bytes + 8)};
    return true;
}

bool resourceDataOffset(const ResourceDirectory& directory, const ResourceDataEntry& data,
                        std::uint64_t& offset)
{
    return peRvaToOffset(*directory.headers, data.rva, data.size, offset) &&
           inSource(*directory.source, offset, data.size);
}

bool readResourceNameLength(const ResourceDirectory& directory, std::uint64_t offset,
                            std::uint32_t& units)
{
    unsigned char bytes[2];
    if (!readAt(directory, offset, bytes, sizeof bytes))
        return false;
    units = le16(bytes);
    return true;
}
