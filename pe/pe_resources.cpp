#include "pe_resources.h"

#include <initializer_list>

#include "resource_directory.h"

namespace {

// The entry of the table at `at` (from the root) whose key is the id; its
// target in `entry`. Only the id entries are looked at, one at a time.
PeResourceFind findEntry(const ResourceDirectory& directory, std::uint32_t at, std::uint32_t id,
                         ResourceEntry& entry)
{
    std::uint64_t offset;
    ResourceTable table;
    if (!resourceMappedAt(directory, at, resourceTableHeaderSize, offset) ||
        !readResourceTable(directory, offset, table))
        return PeResourceFind::unreadable;
    for (std::uint32_t i = table.named; i < table.named + table.ids; ++i) {
        if (!readResourceEntry(directory, table, i, entry))
            return PeResourceFind::unreadable;
        if (entry.key == id)
            return PeResourceFind::found;
    }
    return PeResourceFind::missing;
}

}  // namespace

PeResourceFind findPeResource(const ByteSource& source, const PeHeaders& headers,
                              std::uint16_t type, std::uint16_t name, PeResourceData& data)
{
    data = {};
    const ResourceDirectory directory = resourceDirectory(source, headers);
    if (directory.rva == 0)
        return PeResourceFind::missing;
    // Type, then name: each must lead to a table further on.
    std::uint32_t at = 0;
    for (std::uint16_t id : {type, name}) {
        ResourceEntry entry;
        PeResourceFind find = findEntry(directory, at, id, entry);
        if (find != PeResourceFind::found)
            return find;
        if (!resourceTargetIsTable(entry) || resourceTargetAt(entry) <= at)
            return PeResourceFind::unreadable;
        at = resourceTargetAt(entry);
    }
    // The first language, whatever its key, holds the data entry.
    std::uint64_t offset;
    ResourceTable table;
    if (!resourceMappedAt(directory, at, resourceTableHeaderSize + resourceEntrySize, offset) ||
        !readResourceTable(directory, offset, table))
        return PeResourceFind::unreadable;
    if (table.named + table.ids == 0)
        return PeResourceFind::missing;
    ResourceEntry language;
    if (!readResourceEntry(directory, table, 0, language))
        return PeResourceFind::unreadable;
    ResourceDataEntry dataEntry;
    if (resourceTargetIsTable(language) ||
        !resourceMappedAt(directory, resourceTargetAt(language), resourceDataEntrySize, offset) ||
        !readResourceDataEntry(directory, offset, dataEntry))
        return PeResourceFind::unreadable;
    data.size = dataEntry.size;
    if (!resourceDataOffset(directory, dataEntry, data.offset)) {
        data = {};
        return PeResourceFind::unreadable;
    }
    return PeResourceFind::found;
}
