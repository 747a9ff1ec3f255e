// A version block (VS_VERSIONINFO) read back: the fixed file and product
// versions and the first string table's texts of the keys the build
// writes. Bounded by the block's bytes: every length is checked against
// the block that holds it, and the tree is read three levels deep at most.
#pragma once

#include <cstddef>
#include <cstdint>

#include "version_block.h"

struct VersionRead {
    bool fixed;  // the VS_FIXEDFILEINFO was there
    std::uint32_t fileHigh, fileLow, productHigh, productLow;
    // By versionKeys' order; units null for a key the table lacks.
    const std::uint8_t* units[versionKeyCount];  // little-endian UTF-16
    std::size_t lengths[versionKeyCount];        // without the NUL
};

// False when the bytes are no version block.
bool readVersionBlock(const std::uint8_t* data, std::size_t size, VersionRead& version);
