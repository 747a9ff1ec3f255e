#include "archive_class_path.h"

#include <cstdio>
#include <cstring>

#include "check_files.h"
#include "launch_settings.h"

namespace {

// What the system class loader leaves as it is in a jar's URL (measured
// with HotSpot 17.0.15): letters, digits and these; it escapes the rest,
// every byte beyond ASCII among them.
bool keptInUrl(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Windows names its folders with a backslash, which the URL turns to '/'.
    if (c == '\\')
        return classPathSeparator() == ';';
    return c != '\0' && std::strchr("/-_.~!$&'()*+,:@", c) != nullptr;
}

void describe(unsigned char c, char* letter, std::size_t capacity)
{
    if (c == ' ')
        std::snprintf(letter, capacity, "a blank");
    else if (c >= 0x80)
        std::snprintf(letter, capacity, "a letter beyond ASCII");
    else if (c < 0x20 || c == 0x7f)
        std::snprintf(letter, capacity, "a control character");
    else
        std::snprintf(letter, capacity, "'%c'", c);
}

}  // namespace

bool classPathEntryEscaped(const char* classPath, char* entry, std::size_t entryCapacity,
                           char* letter, std::size_t letterCapacity, bool& every)
{
    bool found = false;
    every = true;
    const char separator = classPathSeparator();
    const char* at = classPath;
    for (;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        char given[pathBufferCapacity];
        char real[pathBufferCapacity];
        if (length > 0 && length < sizeof given) {
            std::memcpy(given, at, length);
            given[length] = '\0';
            // The loader names an entry by its canonical path.
            if (programPath(given, real, sizeof real)) {
                const char* c = real;
                while (*c != '\0' && keptInUrl(static_cast<unsigned char>(*c)))
                    ++c;
                if (*c == '\0') {
                    every = false;
                } else if (!found) {
                    std::snprintf(entry, entryCapacity, "%s", real);
                    describe(static_cast<unsigned char>(*c), letter, letterCapacity);
                    found = true;
                }
            }
        }
        if (end == nullptr)
            return found;
        at = end + 1;
    }
}

bool pathEscapedInUrl(const char* realPath, char* letter, std::size_t letterCapacity)
{
    const char* c = realPath;
    while (*c != '\0' && keptInUrl(static_cast<unsigned char>(*c)))
        ++c;
    if (*c == '\0')
        return false;
    describe(static_cast<unsigned char>(*c), letter, letterCapacity);
    return true;
}
