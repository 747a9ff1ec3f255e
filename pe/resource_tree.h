// A PE file's resources as a flat list of leaves (type, name, language ->
// bytes), read from its resource directory and written back as a fresh
// .rsrc section: the three levels of directory tables, the data entries,
// the names and the data, in the order Windows searches (named entries
// first, by their UTF-16 units, then ids, ascending).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pe_headers.h"

// Far more than a launcher holds (an icon of 256 images, a version block,
// a manifest and what a resource editor may have added).
constexpr int resourceMaxLeaves = 1024;
constexpr std::uint32_t resourceNameCapacity = 256;  // UTF-16 units of a name

// An id, or a name (units in the file the leaf was read from).
struct ResourceKey {
    bool named;
    std::uint16_t id;
    const std::uint8_t* units;  // little-endian UTF-16, length units
    std::uint32_t length;
};

struct ResourceLeaf {
    ResourceKey type, name, language;
    const std::uint8_t* data;
    std::uint32_t size;
    std::uint32_t codePage;
};

struct ResourceList {
    int count;
    ResourceLeaf leaves[resourceMaxLeaves];
};

constexpr std::uint16_t resourceIcon = 3;
constexpr std::uint16_t resourceGroupIcon = 14;
constexpr std::uint16_t resourceVersion = 16;
constexpr std::uint16_t resourceManifest = 24;

enum class ResourceRead { ok, unreadable, tooMany };

// The leaves of the file's resource directory (none without one). A tree
// that points outside the file, loops or nests deeper than three levels is
// unreadable.
ResourceRead readResources(const std::uint8_t* data, std::size_t size, const PeHeaders& headers,
                           ResourceList& list);

// Drops every leaf of the type.
void dropResourceType(ResourceList& list, std::uint16_t type);

// Adds a leaf with numeric keys; false when the list is full.
bool addResource(ResourceList& list, std::uint16_t type, std::uint16_t name,
                 std::uint16_t language, const std::uint8_t* data, std::uint32_t size);

// The section's bytes for the leaves, placed at rva, into out; its size in
// size. False when they do not fit in capacity.
bool writeResourceSection(ResourceList& list, std::uint32_t rva, std::uint8_t* out,
                          std::size_t capacity, std::size_t& size);
