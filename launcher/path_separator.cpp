#include "path_separator.h"

#include <cstring>

namespace {

// The length of the character at path[i] within length bytes: a lead byte
// with a byte after it takes that byte along; a lead byte at the end stands
// alone, as the platform reads it.
std::size_t characterLength(const char* path, std::size_t i, std::size_t length,
                            LeadByteTest isLead)
{
    return isLead(static_cast<unsigned char>(path[i])) && i + 1 < length && path[i + 1] != '\0'
               ? 2
               : 1;
}

}  // namespace

std::size_t lastSeparator(const char* path, std::size_t length, std::size_t from,
                          LeadByteTest isLead)
{
    std::size_t last = noSeparator;
    for (std::size_t i = 0; i < length; i += characterLength(path, i, length, isLead)) {
        if (i >= from && isSeparatorByte(path[i]))
            last = i;
    }
    return last;
}

std::size_t firstSeparator(const char* path, LeadByteTest isLead)
{
    const std::size_t length = std::strlen(path);
    for (std::size_t i = 0; i < length; i += characterLength(path, i, length, isLead)) {
        if (isSeparatorByte(path[i]))
            return i;
    }
    return noSeparator;
}

bool endsWithSeparator(const char* path, std::size_t length, LeadByteTest isLead)
{
    return length > 0 && lastSeparator(path, length, length - 1, isLead) == length - 1;
}

bool isTrailByte(const char* path, std::size_t index, LeadByteTest isLead)
{
    std::size_t i = 0;
    const std::size_t length = index + 1;
    while (i < index)
        i += characterLength(path, i, length, isLead);
    return i != index;
}

bool cutAtLastSeparator(char* path, LeadByteTest isLead)
{
    const std::size_t at = lastSeparator(path, std::strlen(path), 0, isLead);
    if (at == noSeparator)
        return false;
    path[at] = '\0';
    return true;
}
