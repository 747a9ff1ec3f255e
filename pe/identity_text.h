// The values of a version block, judged as the build judges them: the
// version number and the texts, which the block holds as UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>

// Longer texts help nobody in a Properties dialog, and the version block as
// a whole must stay below 64 KiB.
constexpr std::size_t identityTextCapacity = 1023;  // bytes of UTF-8
// Never more units than bytes.
constexpr std::size_t identityUnitCapacity = identityTextCapacity;

enum class TextFault { none, tooLong, notUtf8, control };

struct TextCheck {
    TextFault fault;
    std::size_t byte;  // 1-based place of the fault; for tooLong the text's size
};

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) and
// no control characters. On success units[0, unitCount) hold the UTF-16.
TextCheck checkIdentityText(const char* text, std::uint16_t (&units)[identityUnitCapacity],
                            std::size_t& unitCount);

// One to four numbers from 0 to 65535 separated by dots; the missing ones 0.
bool parseProductVersion(const char* text, std::uint16_t (&numbers)[4]);
