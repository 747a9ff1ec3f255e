// The parts of a PE file's headers that stamping reads and rewrites: where
// each field stands in the file, the section table and the data directory.
// Read from a file held whole in memory; every place handed back lies
// inside it.
#pragma once

#include <cstddef>
#include <cstdint>

// The PE format's own limit.
constexpr int peLayoutMaxSections = 96;

enum class PeLayoutFault { none, notPe, cut, badHeaders };

struct PeLayoutSection {
    char name[9];
    std::uint32_t virtualSize, virtualAddress, rawSize, rawOffset, characteristics;
};

struct PeLayout {
    bool plus;  // PE32+
    bool dll;
    std::uint32_t peAt;             // "PE\0\0"
    std::uint32_t optionalAt;       // the optional header
    std::uint32_t sectionTableAt;
    int sectionCount;
    std::uint32_t sectionAlignment, fileAlignment, sizeOfImage, sizeOfHeaders;
    std::uint32_t checksumAt;       // the CheckSum field
    std::uint32_t directoryAt;      // the data directory's first entry
    std::uint32_t directoryCount;
    PeLayoutSection sections[peLayoutMaxSections];
};

constexpr std::uint32_t peDirectoryResources = 2;
constexpr std::uint32_t peDirectorySecurity = 4;

PeLayoutFault readPeLayout(const std::uint8_t* data, std::size_t size, PeLayout& layout);

// The data directory entry (rva and size); zeros when the table is shorter.
void peDirectory(const std::uint8_t* data, const PeLayout& layout, std::uint32_t index,
                 std::uint32_t& rva, std::uint32_t& size);

// The file offset of length bytes at rva inside one section's file data.
bool peLayoutOffset(const PeLayout& layout, std::uint32_t rva, std::uint32_t length,
                    std::uint32_t& offset);
