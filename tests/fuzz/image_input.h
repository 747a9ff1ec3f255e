// What the image readers' fuzz targets share: a source over the input that
// counts its reads, so that a target can bound them, and plain readings of
// the input to check a reader's answers against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_source.h"

inline std::size_t g_reads;
inline ByteSource g_inner;

inline bool countingRead(const ByteSource&, std::uint64_t offset, void* out, std::size_t length)
{
    ++g_reads;
    return g_inner.read(g_inner, offset, out, length);
}

// A source over the input whose reads are counted in g_reads, from 0.
inline ByteSource countedSource(const std::uint8_t* data, std::size_t size)
{
    g_inner = memorySource(data, size);
    ByteSource source = g_inner;
    source.read = countingRead;
    g_reads = 0;
    return source;
}

// The little-endian field of bytes bytes at at; bytes past the input read 0.
inline std::uint64_t field(const std::uint8_t* data, std::size_t size, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes; i-- > 0;)
        value = value << 8 | (at + i < size ? data[at + i] : 0);
    return value;
}

// The text, with its NUL, somewhere in the input.
inline bool inInput(const std::uint8_t* data, std::size_t size, const char* text)
{
    std::size_t length = std::strlen(text) + 1;
    if (length > size)
        return false;
    for (std::size_t at = 0; at + length <= size; ++at) {
        if (std::memcmp(data + at, text, length) == 0)
            return true;
    }
    return false;
}
