/*
 * Makes a command-line tail from an argument vector, or finds where the tail starts inside a whole
 * command line.
 */
#include "command_tail.h"

#include <cstring>

bool buildCommandTail(int argc, char** argv, char* out, std::size_t capacity)
{
    std::size_t length = 0;
    out[0] = '\0';
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        std::size_t argumentLength = std::strlen(argument);
        bool quoted = argumentLength == 0 || std::strpbrk(argument, " \t") != nullptr;
        std::size_t need = (i > 1 ? 1 : 0) + argumentLength + (quoted ? 2 : 0);
        // length stays at or below capacity - 1, so the subtraction cannot wrap as long as
        // capacity is at least 1. A second argument of a b needs 6 bytes: a blank, 3 characters
        // and 2 quotes.
        if (need > capacity - 1 - length) {
            out[0] = '\0';
            return false;
        }
        if (i > 1)
            out[length++] = ' ';
        if (quoted)
            out[length++] = '"';
        std::memcpy(out + length, argument, argumentLength);
        length += argumentLength;
        if (quoted)
            out[length++] = '"';
        out[length] = '\0';
    }
    return true;
}

const char* findCommandTail(const char* commandLine, bool (*isLeadByte)(unsigned char))
{
    const unsigned char* c = reinterpret_cast<const unsigned char*>(commandLine);
    bool quoted = false;
    for (; *c != 0; ++c) {
        if (*c == '"') {
            quoted = !quoted;
        } else if (*c <= ' ' && !quoted) {
            break;
        } else if (isLeadByte(*c) && c[1] != 0) {
            ++c;
        }
    }
    while (*c != 0 && *c <= ' ')
        ++c;
    return reinterpret_cast<const char*>(c);
}
