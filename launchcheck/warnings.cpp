/*
 * Prints warnings as they come, keeping a process-wide count and a copy of the first text for a
 * later summary, and turns raw bytes into printable ASCII.
 */
#include "warnings.h"

#include <cstdio>
#include <cstring>

namespace {

int g_count;
char g_first[warningCapacity];

}  // namespace

void reportWarning(const char* text)
{
    std::printf("  warning: %s\n", text);
    // A count still at 0 marks the first warning, so the count goes up only after this test.
    if (g_count == 0)
        std::snprintf(g_first, sizeof g_first, "%s", text);
    ++g_count;
}

int warningCount()
{
    return g_count;
}

const char* firstWarning()
{
    return g_first;
}

void escapeInto(const char* value, std::size_t length, char* out, std::size_t capacity)
{
    static const char digits[] = "0123456789ABCDEF";
    if (capacity == 0)
        return;
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        bool plain = c >= 0x20 && c < 0x7f;
        std::size_t need = plain ? 1 : 4;
        // Keeps a byte for the terminator: with capacity 4, a newline needs all 4 as \x0A and is
        // left out.
        if (used + need >= capacity)
            break;
        if (plain) {
            out[used++] = static_cast<char>(c);
            continue;
        }
        out[used++] = '\\';
        out[used++] = 'x';
        out[used++] = digits[c >> 4];
        out[used++] = digits[c & 15];
    }
    out[used] = '\0';
}
