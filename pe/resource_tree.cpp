#include "resource_tree.h"

#include "le_bytes.h"
#include "resource_directory.h"

namespace {

// The walk's bounds: every table, entry, name and data entry lies in the
// root's section from the root on, the one piece of the file it copies.
struct TreeReader {
    const std::uint8_t* data;
    ResourceDirectory directory;
    std::uint64_t base;      // file offset of the directory's root
    std::uint32_t length;    // bytes of the section from the root on
    ResourceList* list;
    int tables;              // tables visited: bounds a looping tree
    ResourceRead result;
};

constexpr int maxTables = 4 * resourceMaxLeaves;

bool readKey(TreeReader& r, const ResourceEntry& entry, ResourceKey& key)
{
    key = ResourceKey{false, 0, nullptr, 0};
    if (!resourceKeyNamed(entry)) {
        if (entry.key > 0xFFFF)
            return false;
        key.id = static_cast<std::uint16_t>(entry.key);
        return true;
    }
    const std::uint32_t at = resourceNameAt(entry);
    std::uint32_t units;
    if (!fitsIn(r.length, at, 2) || !readResourceNameLength(r.directory, r.base + at, units))
        return false;
    if (units > resourceNameCapacity || !fitsIn(r.length, at + 2, 2ull * units))
        return false;
    key.named = true;
    key.units = r.data + r.base + at + 2;
    key.length = units;
    return true;
}

bool readTable(TreeReader& r, std::uint32_t at, int level, ResourceKey* keys)
{
    ResourceTable table;
    if (++r.tables > maxTables || !fitsIn(r.length, at, resourceTableHeaderSize) ||
        !readResourceTable(r.directory, r.base + at, table))
        return false;
    const std::uint32_t entries = table.named + table.ids;
    if (!fitsIn(r.length, at + resourceTableHeaderSize, std::uint64_t{resourceEntrySize} * entries))
        return false;
    for (std::uint32_t i = 0; i < entries; ++i) {
        ResourceEntry entry;
        if (!readResourceEntry(r.directory, table, i, entry) || !readKey(r, entry, keys[level]))
            return false;
        const bool isTable = resourceTargetIsTable(entry);
        if (isTable != (level < 2))
            return false;
        if (isTable) {
            if (!readTable(r, resourceTargetAt(entry), level + 1, keys))
                return false;
            continue;
        }
        ResourceDataEntry dataEntry;
        const std::uint32_t dataAt = resourceTargetAt(entry);
        if (!fitsIn(r.length, dataAt, resourceDataEntrySize) ||
            !readResourceDataEntry(r.directory, r.base + dataAt, dataEntry))
            return false;
        // An empty leaf reads nothing, wherever it points (the writer puts
        // one at its section's very end).
        std::uint64_t offset = 0;
        if (dataEntry.size != 0 && !resourceDataOffset(r.directory, dataEntry, offset))
            return false;
        if (r.list->count == resourceMaxLeaves) {
            r.result = ResourceRead::tooMany;
            return false;
        }
        r.list->leaves[r.list->count++] = ResourceLeaf{keys[0], keys[1], keys[2], r.data + offset,
                                                       dataEntry.size, dataEntry.codePage};
    }
    return true;
}

// Named first, by units; then ids.
int compareKeys(const ResourceKey& a, const ResourceKey& b)
{
    if (a.named != b.named)
        return a.named ? -1 : 1;
    if (!a.named)
        return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
    for (std::uint32_t i = 0; i < a.length && i < b.length; ++i) {
        const std::uint16_t x = leRead16(a.units + 2 * i), y = leRead16(b.units + 2 * i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

int compareLeaves(const ResourceLeaf& a, const ResourceLeaf& b, int levels)
{
    int order = compareKeys(a.type, b.type);
    if (order == 0 && levels > 1)
        order = compareKeys(a.name, b.name);
    if (order == 0 && levels > 2)
        order = compareKeys(a.language, b.language);
    return order;
}

// Stable insertion sort: at most resourceMaxLeaves leaves, once per stamp.
void sortLeaves(ResourceList& list)
{
    for (int i = 1; i < list.count; ++i) {
        const ResourceLeaf leaf = list.leaves[i];
        int j = i;
        while (j > 0 && compareLeaves(list.leaves[j - 1], leaf, 3) > 0) {
            list.leaves[j] = list.leaves[j - 1];
            --j;
        }
        list.leaves[j] = leaf;
    }
}

std::uint32_t keyField(const ResourceKey& key, std::uint32_t nameAt)
{
    return key.named ? 0x80000000u | nameAt : key.id;
}

// The size of a directory table with entries entries.
std::uint32_t tableSize(std::uint32_t entries)
{
    return 16 + 8 * entries;
}

}  // namespace

ResourceRead readResources(const std::uint8_t* data, std::size_t size, const PeHeaders& headers,
                           ResourceList& list)
{
    list.count = 0;
    const ByteSource source = memorySource(data, size);
    const ResourceDirectory directory = resourceDirectory(source, headers);
    if (directory.rva == 0)
        return ResourceRead::ok;
    // The tree may use the whole rest of its section, whatever size the
    // directory entry claims; start and length come from the one section.
    std::uint64_t offset;
    std::uint32_t length;
    if (!resourceRootSpan(directory, offset, length) || length < resourceTableHeaderSize)
        return ResourceRead::unreadable;
    TreeReader reader{data, directory, offset, length, &list, 0, ResourceRead::unreadable};
    ResourceKey keys[3];
    if (!readTable(reader, 0, 0, keys)) {
        list.count = 0;
        return reader.result;
    }
    return ResourceRead::ok;
}

void dropResourceType(ResourceList& list, std::uint16_t type)
{
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const ResourceLeaf& leaf = list.leaves[i];
        if (!leaf.type.named && leaf.type.id == type)
            continue;
        list.leaves[kept++] = leaf;
    }
    list.count = kept;
}

bool addResource(ResourceList& list, std::uint16_t type, std::uint16_t name,
                 std::uint16_t language, const std::uint8_t* data, std::uint32_t size)
{
    if (list.count == resourceMaxLeaves)
        return false;
    list.leaves[list.count++] = ResourceLeaf{{false, type, nullptr, 0}, {false, name, nullptr, 0},
                                             {false, language, nullptr, 0}, data, size, 0};
    return true;
}

bool writeResourceSection(ResourceList& list, std::uint32_t rva, std::uint8_t* out,
                          std::size_t capacity, std::size_t& size)
{
    size = 0;
    sortLeaves(list);
    const int n = list.count;
    const ResourceLeaf* leaves = list.leaves;

    // First pass: the tables' sizes, breadth first (root, types, names).
    std::uint32_t types = 0, names = 0;
    for (int i = 0; i < n; ++i) {
        if (i == 0 || compareLeaves(leaves[i - 1], leaves[i], 1) != 0)
            ++types;
        if (i == 0 || compareLeaves(leaves[i - 1], leaves[i], 2) != 0)
            ++names;
    }
    const std::uint32_t rootSize = tableSize(types);
    const std::uint32_t typeTablesSize = 16 * types + 8 * names;
    const std::uint32_t nameTablesSize = 16 * names + 8 * static_cast<std::uint32_t>(n);
    const std::uint32_t entriesAt = rootSize + typeTablesSize + nameTablesSize;
    const std::uint32_t stringsAt = entriesAt + 16 * static_cast<std::uint32_t>(n);

    ByteWriter w = byteWriter(out, capacity);
    // Each string once per place it is named; few names, so no sharing.
    std::uint32_t stringsSize = 0;
    for (int i = 0; i < n; ++i) {
        const bool newType = i == 0 || compareLeaves(leaves[i - 1], leaves[i], 1) != 0;
        const bool newName = i == 0 || compareLeaves(leaves[i - 1], leaves[i], 2) != 0;
        if (newType && leaves[i].type.named)
            stringsSize += 2 + 2 * leaves[i].type.length;
        if (newName && leaves[i].name.named)
            stringsSize += 2 + 2 * leaves[i].name.length;
        if (leaves[i].language.named)
            stringsSize += 2 + 2 * leaves[i].language.length;
    }
    const std::uint32_t dataAt = (stringsAt + stringsSize + 7) & ~7u;

    // The root: one entry per type, pointing at that type's table.
    std::uint32_t stringCursor = stringsAt;
    auto writeTableHeader = [&](std::uint32_t namedCount, std::uint32_t idCount) {
        write32(w, 0);  // characteristics
        write32(w, 0);  // time stamp: none, so that the same inputs give the same bytes
        write32(w, 0);  // version
        write16(w, namedCount);
        write16(w, idCount);
    };
    auto countKinds = [&](int from, int level, std::uint32_t& named, std::uint32_t& ids) {
        // The distinct keys at level among the leaves sharing from's parent.
        named = ids = 0;
        for (int i = from; i < n; ++i) {
            // Leaves that repeat a language each keep their entry.
            if (level < 3 && i > from && compareLeaves(leaves[i - 1], leaves[i], level) == 0)
                continue;
            if (i > from && level > 1 && compareLeaves(leaves[from], leaves[i], level - 1) != 0)
                break;
            const ResourceKey& key = level == 1 ? leaves[i].type : level == 2 ? leaves[i].name
                                                                               : leaves[i].language;
            if (key.named)
                ++named;
            else
                ++ids;
        }
    };
    auto takeString = [&](const ResourceKey& key) {
        const std::uint32_t at = stringCursor;
        if (key.named)
            stringCursor += 2 + 2 * key.length;
        return at;
    };

    std::uint32_t named, ids;
    countKinds(0, 1, named, ids);
    writeTableHeader(named, ids);
    std::uint32_t tableCursor = rootSize;
    // Root entries.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compareLeaves(leaves[i - 1], leaves[i], 1) == 0)
            continue;
        std::uint32_t typeNamed, typeIds;
        countKinds(i, 2, typeNamed, typeIds);
        write32(w, keyField(leaves[i].type, takeString(leaves[i].type)));
        write32(w, 0x80000000u | tableCursor);
        tableCursor += tableSize(typeNamed + typeIds);
    }
    // Type tables: one entry per name, pointing at that name's table.
    std::uint32_t nameTableCursor = rootSize + typeTablesSize;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compareLeaves(leaves[i - 1], leaves[i], 1) == 0)
            continue;
        countKinds(i, 2, named, ids);
        writeTableHeader(named, ids);
        for (int j = i; j < n && compareLeaves(leaves[i], leaves[j], 1) == 0; ++j) {
            if (j > i && compareLeaves(leaves[j - 1], leaves[j], 2) == 0)
                continue;
            std::uint32_t langNamed, langIds;
            countKinds(j, 3, langNamed, langIds);
            write32(w, keyField(leaves[j].name, takeString(leaves[j].name)));
            write32(w, 0x80000000u | nameTableCursor);
            nameTableCursor += tableSize(langNamed + langIds);
        }
    }
    // Name tables: one entry per language, pointing at its data entry.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compareLeaves(leaves[i - 1], leaves[i], 2) == 0)
            continue;
        countKinds(i, 3, named, ids);
        writeTableHeader(named, ids);
        for (int j = i; j < n && compareLeaves(leaves[i], leaves[j], 2) == 0; ++j) {
            write32(w, keyField(leaves[j].language, takeString(leaves[j].language)));
            write32(w, entriesAt + 16 * static_cast<std::uint32_t>(j));
        }
    }
    // Data entries.
    std::uint32_t dataCursor = dataAt;
    for (int i = 0; i < n; ++i) {
        write32(w, rva + dataCursor);
        write32(w, leaves[i].size);
        write32(w, leaves[i].codePage);
        write32(w, 0);
        dataCursor = (dataCursor + leaves[i].size + 7) & ~7u;
    }
    // Names, in the order they were handed out above.
    auto writeString = [&](const ResourceKey& key) {
        if (!key.named)
            return;
        write16(w, key.length);
        writeBytes(w, key.units, 2 * std::size_t{key.length});
    };
    for (int i = 0; i < n; ++i)
        if (i == 0 || compareLeaves(leaves[i - 1], leaves[i], 1) != 0)
            writeString(leaves[i].type);
    for (int i = 0; i < n; ++i)
        if (i == 0 || compareLeaves(leaves[i - 1], leaves[i], 2) != 0)
            writeString(leaves[i].name);
    for (int i = 0; i < n; ++i)
        writeString(leaves[i].language);
    writeAlign(w, 8);
    for (int i = 0; i < n; ++i) {
        writeBytes(w, leaves[i].data, leaves[i].size);
        writeAlign(w, 8);
    }
    if (w.overflow)
        return false;
    size = w.size;
    return true;
}
