/*
 * Turns UTF-8 text into UTF-16 units while judging it, and separately parses a dotted version
 * number. The text is taken one character at a time: the lead byte gives the length, the trail
 * bytes complete the code, and a code that passes the range checks is stored. Both functions stop
 * at the first fault and may leave partial output, so the result has to be looked at before the
 * output is used.
 */
#include "identity_text.h"

#include <cstring>

TextCheck checkIdentityText(const char* text, std::uint16_t (&units)[identityUnitCapacity],
                            std::size_t& unitCount)
{
    unitCount = 0;
    const std::size_t size = std::strlen(text);
    if (size > identityTextCapacity)
        return {TextFault::tooLong, size};
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t number = at + 1;
        const unsigned lead = bytes[at];
        std::size_t length;
        std::uint32_t code;
        std::uint32_t least;
        if (lead < 0x80) {
            length = 1, code = lead, least = 0;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return {TextFault::notUtf8, number};
        }
        // Comes before the trail bytes are read: a lead of 0xE2 as the last byte wants 3 bytes
        // where 1 is left.
        if (length > size - at)
            return {TextFault::notUtf8, number};
        for (std::size_t next = at + 1; next < at + length; ++next) {
            const unsigned trail = bytes[next];
            if (trail < 0x80 || trail >= 0xC0)
                return {TextFault::notUtf8, number};
            code = code << 6 | (trail & 0x3F);
        }
        // E0 80 AF decodes to 0x2F, below the 0x800 where three-byte forms begin, so it is refused
        // as overlong.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return {TextFault::notUtf8, number};
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            return {TextFault::control, number};
        // A four-byte form gives two units, a shorter one one: never more
        // units than bytes, so the capacity holds.
        if (code < 0x10000) {
            units[unitCount++] = static_cast<std::uint16_t>(code);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give 0xD83D, the lower ten bits
            // 0x200 give 0xDE00.
            units[unitCount++] = static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10));
            units[unitCount++] = static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        at += length;
    }
    return {TextFault::none, 0};
}

bool parseProductVersion(const char* text, std::uint16_t (&numbers)[4])
{
    for (std::uint16_t& n : numbers)
        n = 0;
    int count = 0;
    const char* p = text;
    for (;;) {
        // A number must start with a digit, so an empty text, "1." and "1..2" fail here, as does a
        // fifth number.
        if (count == 4 || *p < '0' || *p > '9')
            return false;
        // Leading zeros count for nothing; more than five digits after them
        // is too large anyway.
        while (*p == '0' && p[1] >= '0' && p[1] <= '9')
            ++p;
        std::uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            // Five digits reach 99999 at most, so the value cannot overflow before the range
            // check.
            if (++digits > 5)
                return false;
            value = value * 10 + static_cast<std::uint32_t>(*p - '0');
            ++p;
        }
        if (value > 65535)
            return false;
        numbers[count++] = static_cast<std::uint16_t>(value);
        if (*p == '\0')
            return true;
        if (*p != '.')
            return false;
        ++p;
    }
}
