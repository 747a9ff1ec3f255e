// A version block (VS_VERSIONINFO) as the build writes it: the numeric file
// and product version, and a US-English UTF-16 string table (040904B0) of
// the eight keys in their sorted order, with Translation 0x409, 1200.
#pragma once

#include <cstddef>
#include <cstdint>

#include "identity_text.h"

constexpr int versionKeyCount = 8;
// Eight texts of at most identityUnitCapacity units and the block's own
// structure stay well below the format's 64 KiB.
constexpr std::size_t versionBlockCapacity = 8 * (2 * identityUnitCapacity + 64) + 512;

// CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright,
// OriginalFilename, ProductName, ProductVersion: sorted, as the block lists them.
extern const char* const versionKeys[versionKeyCount];

struct VersionText {
    const std::uint16_t* units;
    std::size_t length;
};

// fileType 1 for a program, 2 for a library. False when the block would
// not fit in capacity.
bool writeVersionBlock(const std::uint16_t (&numbers)[4], std::uint32_t fileType,
                       const VersionText (&texts)[versionKeyCount], std::uint8_t* out,
                       std::size_t capacity, std::size_t& size);
