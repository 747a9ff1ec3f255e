#include "stack_size.h"

StackSizeFault parseStackSize(const char* text, int bits, std::uint32_t& bytes)
{
    while (*text == '0' && text[1] >= '0' && text[1] <= '9')
        ++text;
    std::uint32_t number = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (++digits > 7)
            return StackSizeFault::notASize;
        number = number * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    if (digits == 0 || *text == '\0' || text[1] != '\0')
        return StackSizeFault::notASize;
    std::uint32_t kibibytes;
    if (*text == 'k' || *text == 'K')
        kibibytes = number;
    else if (*text == 'm' || *text == 'M')
        kibibytes = number > 1024 ? 1048577u : number * 1024;
    else
        return StackSizeFault::notASize;
    if (kibibytes < 64 || kibibytes > 1048576)
        return StackSizeFault::notASize;
    if (bits == 32 && kibibytes * 1024ull > stackReserveMost32)
        return StackSizeFault::past32Bits;
    bytes = kibibytes * 1024;
    return StackSizeFault::none;
}

const char* stackSizeFaultText(StackSizeFault fault)
{
    switch (fault) {
    case StackSizeFault::none:
        return "";
    case StackSizeFault::past32Bits:
        return "is more than the 1016m a 32-bit launcher's first thread can reserve: at most 1016m";
    case StackSizeFault::notASize:
        break;
    }
    return "is not a size from 64k to 1024m: digits, then k or m (for example 64m)";
}
