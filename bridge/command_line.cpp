#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

// The dictionary program takes everything after the first blank as the word,
// so the line is the two texts as they are: nothing quoted or escaped.
constexpr char kStartCommandFormat[] = "%s %s";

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

bool formatStartCommand(char* command, std::size_t capacity, const char* program,
                        const char* word, std::size_t textCapacity)
{
    const std::size_t programLength = boundedLength(program, textCapacity);
    const std::size_t wordLength = boundedLength(word, textCapacity);
    // Unterminated texts would make "%s" read past their buffers.
    if (programLength == textCapacity || wordLength == textCapacity)
        return false;
    if (capacity == 0 || programLength + 1 + wordLength > capacity - 1)
        return false;
    std::snprintf(command, capacity, kStartCommandFormat, program, word);
    return true;
}
