// Bounded reads from a file or from memory. The image readers see a file only
// through this: every read names its offset and length, and a read that does
// not lie wholly inside the source fails instead of returning less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct ByteSource {
    // Copies exactly length bytes from offset into out; false, out undefined,
    // when any of them lies outside the source or the read fails.
    bool (*read)(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length);
    std::uint64_t size;
    const unsigned char* memory;  // memory sources
    std::FILE* file;              // file sources
};

// A source over length bytes at data; the bytes must outlive it.
ByteSource memorySource(const unsigned char* data, std::size_t length);

// A source over an open file, its size taken once. False when the size
// cannot be told or the file is larger than fseek reaches.
bool fileSource(std::FILE* file, ByteSource& source);

// Opens the file at path for reading and makes a source over it. False,
// with nothing left open, when it cannot be opened or its size told.
bool openFileSource(const char* path, ByteSource& source);

// Closes the file of a source that openFileSource opened; nothing for any
// other source, or a second time.
void closeFileSource(ByteSource& source);

// Reads a NUL-terminated string at offset into out (at most capacity - 1
// bytes and the NUL). False when the string does not end inside the source
// or would not fit; out then holds an empty string.
bool readString(const ByteSource& source, std::uint64_t offset, char* out, std::size_t capacity);

enum class StringRead {
    ok,
    unterminated,  // no NUL before the source ends: a damaged file
    tooLong,       // ends inside the source, but would not fit out
};

// readString, telling a string longer than out (a limit of the reader, not
// of the file) from one that does not end. out holds an empty string unless ok.
StringRead readStringChecked(const ByteSource& source, std::uint64_t offset, char* out,
                             std::size_t capacity);

// Little-endian fields out of a header already read into memory.
std::uint16_t le16(const unsigned char* at);
std::uint32_t le32(const unsigned char* at);
std::uint64_t le64(const unsigned char* at);
