#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

// The dictionary program takes everything after its program name and the
// blank as the word, so the word goes as it is: nothing quoted or escaped.
// An unquoted program name may end at any blank or tab, and Windows tries the
// cuts from the first one on, running the first file it finds ("D:\My.exe"
// for "D:\My Tools\sorvik.exe"); such a path goes in quotes. A quote cannot be part of a
// file name, so a path that holds one is the caller's own quoting: as it is.
constexpr char kStartCommandFormat[] = "%s %s";
constexpr char kQuotedStartCommandFormat[] = "\"%s\" %s";

std::size_t boundedLength(const char* text, std::size_t capacity)
{
    const void* end = std::memchr(text, 0, capacity);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : capacity;
}

}  // namespace

bool fitsTextBuffer(std::int32_t length)
{
    return length >= 0 && static_cast<std::size_t>(length) < kTextBufferCapacity;
}

bool quotesProgramPath(const char* program, std::size_t length)
{
    return (std::memchr(program, ' ', length) != nullptr ||
            std::memchr(program, '\t', length) != nullptr) &&
           std::memchr(program, '"', length) == nullptr;
}

bool formatStartCommand(char* command, std::size_t capacity, const char* program,
                        const char* word, std::size_t textCapacity)
{
    const std::size_t programLength = boundedLength(program, textCapacity);
    const std::size_t wordLength = boundedLength(word, textCapacity);
    // Unterminated texts would make "%s" read past their buffers.
    if (programLength == textCapacity || wordLength == textCapacity)
        return false;
    const bool quoted = quotesProgramPath(program, programLength);
    const std::size_t lineLength = programLength + (quoted ? 2 : 0) + 1 + wordLength;
    if (capacity == 0 || lineLength > capacity - 1)
        return false;
    if (quoted)
        std::snprintf(command, capacity, kQuotedStartCommandFormat, program, word);
    else
        std::snprintf(command, capacity, kStartCommandFormat, program, word);
    return true;
}
