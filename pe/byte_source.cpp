#include "byte_source.h"

#include <climits>
#include <cstring>

namespace {

bool inside(const ByteSource& source, std::uint64_t offset, std::size_t length)
{
    return offset <= source.size && length <= source.size - offset;
}

bool readMemory(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    if (!inside(source, offset, length))
        return false;
    if (length != 0)
        std::memcpy(out, source.memory + offset, length);
    return true;
}

bool readFile(const ByteSource& source, std::uint64_t offset, void* out, std::size_t length)
{
    // fileSource keeps size within fseek's reach, so the cast cannot wrap.
    if (!inside(source, offset, length))
        return false;
    if (std::fseek(source.file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, length, source.file) == length;
}

}  // namespace

ByteSource memorySource(const unsigned char* data, std::size_t length)
{
    ByteSource source = {};
    source.read = readMemory;
    source.size = length;
    source.memory = data;
    return source;
}

bool fileSource(std::FILE* file, ByteSource& source)
{
    source = {};
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    long end = std::ftell(file);
    // A 32-bit long ends fseek's reach at 2 GiB; no launcher or VM is that big.
    if (end < 0 || end == LONG_MAX)
        return false;
    source.read = readFile;
    source.size = static_cast<std::uint64_t>(end);
    source.file = file;
    return true;
}

bool openFileSource(const char* path, ByteSource& source)
{
    source = {};
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    if (!fileSource(file, source)) {
        std::fclose(file);
        return false;
    }
    return true;
}

void closeFileSource(ByteSource& source)
{
    if (source.file != nullptr)
        std::fclose(source.file);
    source.file = nullptr;
}

bool readString(const ByteSource& source, std::uint64_t offset, char* out, std::size_t capacity)
{
    return readStringChecked(source, offset, out, capacity) == StringRead::ok;
}

namespace {

// Whether a NUL byte stands at or after offset; bytes go through scratch.
bool endsLater(const ByteSource& source, std::uint64_t offset, char* scratch, std::size_t capacity)
{
    for (std::uint64_t at = offset; at < source.size;) {
        std::size_t piece = capacity;
        if (piece > source.size - at)
            piece = static_cast<std::size_t>(source.size - at);
        if (!source.read(source, at, scratch, piece))
            return false;
        if (std::memchr(scratch, '\0', piece) != nullptr)
            return true;
        at += piece;
    }
    return false;
}

}  // namespace

StringRead readStringChecked(const ByteSource& source, std::uint64_t offset, char* out,
                             std::size_t capacity)
{
    out[0] = '\0';
    if (capacity == 0 || offset >= source.size)
        return StringRead::unterminated;
    // Read in pieces so that a string near the end of the source still reads.
    std::size_t length = 0;
    while (length < capacity) {
        std::uint64_t at = offset + length;
        if (at >= source.size)
            break;
        std::size_t piece = capacity - length;
        if (piece > 64)
            piece = 64;
        if (piece > source.size - at)
            piece = static_cast<std::size_t>(source.size - at);
        if (!source.read(source, at, out + length, piece))
            break;
        const void* end = std::memchr(out + length, '\0', piece);
        if (end != nullptr)
            return StringRead::ok;
        length += piece;
    }
    bool full = length == capacity;
    bool ends = full && endsLater(source, offset + length, out, capacity);
    out[0] = '\0';
    return ends ? StringRead::tooLong : StringRead::unterminated;
}

std::uint16_t le16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t le32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint64_t le64(const unsigned char* at)
{
    return static_cast<std::uint64_t>(le32(at)) | static_cast<std::uint64_t>(le32(at + 4)) << 32;
}
