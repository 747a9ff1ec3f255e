// Little-endian fields of a file held in memory. Every reader takes the
// buffer's size and answers false (or 0) for a field that does not fit, so
// no caller reads past the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool fitsIn(std::size_t size, std::uint64_t at, std::uint64_t length)
{
    return at <= size && length <= size - at;
}

inline std::uint16_t leRead16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t leRead32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void lePut16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void lePut32(std::uint8_t* p, std::uint32_t value)
{
    lePut16(p, value);
    lePut16(p + 2, value >> 16);
}

// A bounded writer: every put past the capacity is dropped and remembered,
// so a builder writes freely and checks once at the end.
struct ByteWriter {
    std::uint8_t* data;
    std::size_t capacity;
    std::size_t size;
    bool overflow;
};

inline ByteWriter byteWriter(std::uint8_t* data, std::size_t capacity)
{
    return ByteWriter{data, capacity, 0, false};
}

inline bool writerRoom(ByteWriter& w, std::size_t length)
{
    if (w.overflow || length > w.capacity - w.size) {
        w.overflow = true;
        return false;
    }
    return true;
}

inline void writeBytes(ByteWriter& w, const std::uint8_t* bytes, std::size_t length)
{
    if (!writerRoom(w, length))
        return;
    for (std::size_t i = 0; i < length; ++i)
        w.data[w.size + i] = bytes[i];
    w.size += length;
}

inline void write16(ByteWriter& w, std::uint32_t value)
{
    if (!writerRoom(w, 2))
        return;
    lePut16(w.data + w.size, value);
    w.size += 2;
}

inline void write32(ByteWriter& w, std::uint32_t value)
{
    if (!writerRoom(w, 4))
        return;
    lePut32(w.data + w.size, value);
    w.size += 4;
}

// Zeros up to the next multiple of alignment (a power of two).
inline void writeAlign(ByteWriter& w, std::size_t alignment)
{
    const std::uint8_t zero = 0;
    while (!w.overflow && w.size % alignment != 0)
        writeBytes(w, &zero, 1);
}

// Patches a field already written.
inline void patch16(ByteWriter& w, std::size_t at, std::uint32_t value)
{
    if (!w.overflow && at + 2 <= w.size)
        lePut16(w.data + at, value);
}

inline void patch32(ByteWriter& w, std::size_t at, std::uint32_t value)
{
    if (!w.overflow && at + 4 <= w.size)
        lePut32(w.data + at, value);
}
