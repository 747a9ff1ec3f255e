// The PE image checksum as Windows computes it (CheckSumMappedFile): the
// 16-bit one's-complement-style sum of the file with its CheckSum field
// taken as zero, plus the file's length.
#pragma once

#include <cstddef>
#include <cstdint>

std::uint32_t peChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t checksumAt);
