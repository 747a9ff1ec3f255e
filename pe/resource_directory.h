// The resource directory's structures, read in this one place for both of
// its readers: the tree's tables (a header, then its named entries and its
// id entries), each entry's key (an id, or the place of a name) and target
// (a table further down, or a data entry), the data entries, the names'
// lengths, and where any of them lies in the file. Every read is bounded
// by the source; which bounds a reader adds is its own policy: the walk of
// the whole tree keeps to the root's section (it copies the tree whole),
// the finder maps each table as the loader does.
#pragma once

#include <cstdint>

#include "byte_source.h"
#include "pe_headers.h"

constexpr std::uint32_t resourceTableHeaderSize = 16;
constexpr std::uint32_t resourceEntrySize = 8;
constexpr std::uint32_t resourceDataEntrySize = 16;

struct ResourceDirectory {
    const ByteSource* source;
    const PeHeaders* headers;
    std::uint32_t rva;   // the root, as the data directory gives it; 0: none
    std::uint32_t size;  // as the data directory gives it
};

ResourceDirectory resourceDirectory(const ByteSource& source, const PeHeaders& headers);

// The root's file offset, and how many of its section's file bytes follow
// it there; false when no section's file data in the source holds it.
bool resourceRootSpan(const ResourceDirectory& directory, std::uint64_t& offset,
                      std::uint32_t& length);

// As the loader maps the image: the file offset of the length bytes at `at`
// from the root, when `at` lies within the directory's stated size and the
// bytes within one section's file data.
bool resourceMappedAt(const ResourceDirectory& directory, std::uint32_t at, std::uint32_t length,
                      std::uint64_t& offset);

struct ResourceTable {
    std::uint64_t offset;  // in the file
    std::uint32_t named;   // entries with a name, first
    std::uint32_t ids;     // then those with an id
};

bool readResourceTable(const ResourceDirectory& directory, std::uint64_t offset,
                       ResourceTable& table);

struct ResourceEntry {
    std::uint32_t key;     // an id, or with the high bit the place of a name
    std::uint32_t target;  // with the high bit a table, else a data entry
};

// Entry i of the table, counting the named ones first.
bool readResourceEntry(const ResourceDirectory& directory, const ResourceTable& table,
                       std::uint32_t i, ResourceEntry& entry);

// The key's name, or the target's table or data entry, as a place from the
// root; whether the key is a name, the target a table.
bool resourceKeyNamed(const ResourceEntry& entry);
std::uint32_t resourceNameAt(const ResourceEntry& entry);
bool resourceTargetIsTable(const ResourceEntry& entry);
std::uint32_t resourceTargetAt(const ResourceEntry& entry);

struct ResourceDataEntry {
    std::uint32_t rva, size, codePage;
};

bool readResourceDataEntry(const ResourceDirectory& directory, std::uint64_t offset,
                           ResourceDataEntry& data);

// The file offset of the data entry's bytes, when they lie in one section's
// file data and in the source.
bool resourceDataOffset(const ResourceDirectory& directory, const ResourceDataEntry& data,
                        std::uint64_t& offset);

// A name's length in UTF-16 units; its units follow the length.
bool readResourceNameLength(const ResourceDirectory& directory, std::uint64_t offset,
                            std::uint32_t& units);
