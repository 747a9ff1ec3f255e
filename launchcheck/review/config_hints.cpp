#include "config_hints.h"

#include <cstdio>
#include <cstring>

#include "report.h"

namespace {

bool nameByte(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$' || u >= 0x80;
}

// Whether a and b differ by one letter missing, added or changed, or by two
// neighbours swapped.
bool oneEditApart(const char* a, std::size_t aLength, const char* b, std::size_t bLength)
{
    if (aLength == bLength) {
        std::size_t first = 0;
        while (first < aLength && a[first] == b[first])
            ++first;
        if (first == aLength)
            return false;
        if (std::memcmp(a + first + 1, b + first + 1, aLength - first - 1) == 0)
            return true;
        return first + 1 < aLength && a[first] == b[first + 1] && a[first + 1] == b[first] &&
               std::memcmp(a + first + 2, b + first + 2, aLength - first - 2) == 0;
    }
    if (aLength + 1 == bLength)
        return oneEditApart(b, bLength, a, aLength);
    if (aLength != bLength + 1)
        return false;
    std::size_t i = 0;
    while (i < bLength && a[i] == b[i])
        ++i;
    return std::memcmp(a + i + 1, b + i, bLength - i) == 0;
}

unsigned lineAt(const char* text, std::size_t at)
{
    unsigned line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            ++line;
    }
    return line;
}

}  // namespace

bool reportMisspeltKey(const char* text, std::size_t length, const char* key)
{
    std::size_t keyLength = std::strlen(key);
    for (std::size_t at = 0; at < length;) {
        if (!nameByte(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < length && nameByte(text[end]))
            ++end;
        if (oneEditApart(text + at, end - at, key, keyLength)) {
            char where[48];
            std::snprintf(where, sizeof where, "near miss on line %u", lineAt(text, at));
            reportBytes(where, text + at, end - at);
            reportNote("(one letter away from the key: keys are matched exactly)");
            return true;
        }
        at = end;
    }
    return false;
}

bool reportKeyInComment(const char* text, std::size_t length, const char* key)
{
    std::size_t keyLength = std::strlen(key);
    for (std::size_t at = 0; at + keyLength <= length; ++at) {
        if (std::memcmp(text + at, key, keyLength) != 0)
            continue;
        std::size_t start = at;
        while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
            --start;
        while (start < at && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        if (start == at || (text[start] != '#' && text[start] != '!'))
            return false;
        char note[160];
        std::snprintf(note, sizeof note,
                      "%s: found inside a comment on line %u; the launcher takes the first "
                      "place the key stands, comments included",
                      key, lineAt(text, at));
        reportNote(note);
        return true;
    }
    return false;
}

bool reportClassName(const char* value)
{
    std::size_t length = std::strlen(value);
    const char* why = nullptr;
    std::size_t at = 0;
    if (length == 0) {
        why = "it is empty";
    } else if (value[0] == '=' || value[0] == ':' || value[0] == ' ' || value[0] == '\t') {
        why = "the key takes the one byte after it as its separator, so a blank or a second "
              "separator there starts the value";
    } else if (value[length - 1] == ' ' || value[length - 1] == '\t') {
        why = "it ends in blanks, which are part of the value";
    } else if (length > 6 && std::strcmp(value + length - 6, ".class") == 0) {
        why = "it names a class file: write the class name without .class";
    } else {
        bool segmentStart = true;
        for (at = 0; at < length && why == nullptr; ++at) {
            char c = value[at];
            if (c == '.' || c == '/') {
                if (segmentStart)
                    why = "an empty part between dots";
                segmentStart = true;
            } else if (!nameByte(c) || (segmentStart && c >= '0' && c <= '9')) {
                why = "a byte that no Java name holds";
            } else {
                segmentStart = false;
            }
        }
        if (why == nullptr && segmentStart)
            why = "it ends in a dot";
    }
    if (why == nullptr)
        return true;
    char note[256];
    std::snprintf(note, sizeof note, "java_mainclass is no Java class name: %s", why);
    reportNote(note);
    return false;
}

void reportTextCut(const char* bytes, std::size_t delivered, std::size_t length)
{
    if (length >= delivered)
        return;
    // UTF-16 text has a NUL beside nearly every ASCII letter.
    std::size_t sample = delivered < 64 ? delivered : 64;
    std::size_t nuls = 0;
    for (std::size_t i = 0; i < sample; ++i)
        nuls += bytes[i] == '\0';
    bool bom = delivered >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                  (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    char note[256];
    if (bom || nuls * 3 >= sample) {
        std::snprintf(note, sizeof note,
                      "the file is saved as UTF-16: its NUL bytes end the text after %lu bytes, "
                      "so no key is found; save it as ANSI or UTF-8 text",
                      static_cast<unsigned long>(length));
    } else {
        std::snprintf(note, sizeof note,
                      "a NUL byte ends the text after %lu of %lu bytes: nothing behind it is read",
                      static_cast<unsigned long>(length), static_cast<unsigned long>(delivered));
    }
    reportNote(note);
}
