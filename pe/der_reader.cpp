#include "der_reader.h"

#include <cstdio>
#include <cstring>

bool derNext(DerSpan& span, DerElement& element)
{
    element = {};
    if (span.length < 2)
        return false;
    unsigned tag = span.at[0];
    // A high tag number (low five bits all set) never occurs in a signature.
    if ((tag & 0x1f) == 0x1f)
        return false;
    std::size_t header = 2;
    std::size_t length = span.at[1];
    if (length & 0x80) {
        std::size_t bytes = length & 0x7f;
        // 0x80 is BER's indefinite length; five bytes or more exceed any file read here.
        if (bytes == 0 || bytes > 4 || span.length - 2 < bytes)
            return false;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            length = length << 8 | span.at[2 + i];
        // DER's shortest form: no leading zero byte, no long form under 128.
        if (span.at[2] == 0 || length < 0x80)
            return false;
        header += bytes;
    }
    if (length > span.length - header)
        return false;
    element.tag = tag;
    element.contents = {span.at + header, length};
    element.whole = {span.at, header + length};
    span.at += header + length;
    span.length -= header + length;
    return true;
}

bool derExpect(DerSpan& span, unsigned tag, DerElement& element)
{
    DerSpan before = span;
    if (!derNext(span, element) || element.tag != tag) {
        span = before;
        return false;
    }
    return true;
}

bool derIs(const DerElement& element, const unsigned char* bytes, std::size_t length)
{
    return element.contents.length == length && std::memcmp(element.contents.at, bytes, length) == 0;
}

bool derOidText(const DerSpan& contents, char* out, std::size_t capacity)
{
    if (capacity == 0)
        return false;
    out[0] = '\0';
    std::size_t used = 0;
    unsigned long arc = 0;
    bool first = true;
    if (contents.length == 0 || (contents.at[contents.length - 1] & 0x80) != 0)
        return false;
    for (std::size_t i = 0; i < contents.length; ++i) {
        // 32 bits of arc at most: a certificate's names need no more.
        if (arc >> 25)
            return false;
        arc = arc << 7 | (contents.at[i] & 0x7f);
        if (contents.at[i] & 0x80)
            continue;
        char piece[48];
        if (first) {
            unsigned long top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            std::snprintf(piece, sizeof piece, "%lu.%lu", top, arc - 40 * top);
            first = false;
        } else {
            std::snprintf(piece, sizeof piece, ".%lu", arc);
        }
        std::size_t length = std::strlen(piece);
        if (length >= capacity - used) {
            out[0] = '\0';
            return false;
        }
        std::memcpy(out + used, piece, length + 1);
        used += length;
        arc = 0;
    }
    return true;
}
