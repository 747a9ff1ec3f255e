// The one rule for where a path's folders end, for every join and cut of a
// path in ANSI bytes: the launcher's, the launch check's and the tests'.
// A backslash or a slash separates, except as the second byte of a
// double-byte character: in code page 932 '表' is the bytes 95 5C. So the
// bytes are read from the start, each lead byte taking the byte after it.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// Whether a byte starts a double-byte character.
typedef bool (*LeadByteTest)(unsigned char byte);

// What lastSeparator and firstSeparator yield when there is none.
constexpr std::size_t noSeparator = static_cast<std::size_t>(-1);

// Whether c is a separator byte. Only true of a character at its start:
// callers that walk a path themselves use the functions below instead.
inline bool isSeparatorByte(char c)
{
    return c == '\\' || c == '/';
}

// The index of the last separator within path's first length bytes, at
// index from or later; noSeparator when there is none.
std::size_t lastSeparator(const char* path, std::size_t length, std::size_t from = 0,
                          LeadByteTest isLead = isLeadByte);

// The index of the first separator of the zero-terminated path;
// noSeparator when there is none.
std::size_t firstSeparator(const char* path, LeadByteTest isLead = isLeadByte);

// Whether the last character of path's first length bytes is a separator.
bool endsWithSeparator(const char* path, std::size_t length, LeadByteTest isLead = isLeadByte);

// Whether the byte at index (below length) is the second byte of a
// double-byte character, so that no cut may fall before it.
bool isTrailByte(const char* path, std::size_t index, LeadByteTest isLead = isLeadByte);

// Cuts the zero-terminated path at its last separator, in place; false,
// leaving it as it was, when it has none.
bool cutAtLastSeparator(char* path, LeadByteTest isLead = isLeadByte);
