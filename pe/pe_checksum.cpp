/*
 * Adds the file up as little-endian 16-bit words, folding each carry back into the low half.
 */
#include "pe_checksum.h"

std::uint32_t peChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t checksumAt)
{
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < size; at += 2) {
        // The field's four bytes count as zero.
        if (at >= checksumAt && at < std::size_t{checksumAt} + 4)
            continue;
        std::uint32_t word = data[at];
        // An odd last byte stands as a word whose high byte is zero.
        if (at + 1 < size)
            word |= std::uint32_t{data[at + 1]} << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + size);
}
