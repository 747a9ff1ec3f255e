// One resource of a Windows image, found in its resource directory as the
// loader's FindResource does for numeric type and name: the three levels of
// type, name and language, the first language taken. Everything is read
// through bounded reads; a directory that points outside the file, or
// back into itself, is unreadable, never followed.
#pragma once

#include <cstdint>

#include "byte_source.h"
#include "pe_headers.h"

constexpr std::uint16_t peResourceManifest = 24;  // RT_MANIFEST
constexpr std::uint16_t peManifestOfProgram = 1;  // the one the loader reads for a program

enum class PeResourceFind { found, missing, unreadable };

struct PeResourceData {
    std::uint64_t offset;  // in the file
    std::uint32_t size;
};

PeResourceFind findPeResource(const ByteSource& source, const PeHeaders& headers,
                              std::uint16_t type, std::uint16_t name, PeResourceData& data);
