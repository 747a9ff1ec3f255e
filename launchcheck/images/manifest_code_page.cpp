/*
 * Scans manifest text for the first start tag whose local name is activeCodePage and sorts that
 * element's text into utf8 or other; with no such tag the answer is system. Comments and character
 * data sections are jumped over whole, so a tag quoted inside one does not count. Each read is
 * bounded by length, so the text needs no terminating zero.
 */
#include "manifest_code_page.h"

#include <cstring>

namespace {

// at must not exceed length: the unsigned subtraction would wrap and the bound would be lost.
bool startsWith(const char* text, std::size_t length, std::size_t at, const char* prefix)
{
    const std::size_t prefixLength = std::strlen(prefix);
    return length - at >= prefixLength && std::memcmp(text + at, prefix, prefixLength) == 0;
}

// Where `end` next stands from `at`, or length when nowhere.
std::size_t find(const char* text, std::size_t length, std::size_t at, const char* end)
{
    for (; at < length; ++at) {
        if (text[at] == end[0] && startsWith(text, length, at, end))
            return at;
    }
    return length;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsName(char c)
{
    return isBlank(c) || c == '>' || c == '/';
}

ManifestCodePage valueOf(const char* text, std::size_t length, std::size_t at)
{
    // The start tag's end; an empty element names no code page.
    const std::size_t close = find(text, length, at, ">");
    if (close == length || text[close - 1] == '/')
        return ManifestCodePage::other;
    std::size_t from = close + 1;
    std::size_t to = find(text, length, from, "<");
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    const char utf8[] = "utf-8";
    // Exactly five bytes must remain after trimming, so the loop below cannot read past to.
    if (to - from != sizeof utf8 - 1)
        return ManifestCodePage::other;
    for (std::size_t i = 0; i < sizeof utf8 - 1; ++i) {
        char c = text[from + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != utf8[i])
            return ManifestCodePage::other;
    }
    return ManifestCodePage::utf8;
}

}  // namespace

ManifestCodePage manifestCodePage(const char* text, std::size_t length)
{
    const char element[] = "activeCodePage";
    std::size_t at = 0;
    while (at < length) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        if (startsWith(text, length, at, "<!--")) {
            // An unclosed comment makes find return length, so at lands past the end and the scan
            // stops with system.
            at = find(text, length, at + 4, "-->") + 3;
            continue;
        }
        if (startsWith(text, length, at, "<![CDATA[")) {
            at = find(text, length, at + 9, "]]>") + 3;
            continue;
        }
        // A start tag's name; its local part follows any prefix.
        std::size_t nameEnd = at + 1;
        // In "<a:activeCodePage>" local moves past the colon. An end tag gives an empty name,
        // since its slash ends the name at once.
        std::size_t local = nameEnd;
        while (nameEnd < length && !endsName(text[nameEnd])) {
            if (text[nameEnd] == ':')
                local = nameEnd + 1;
            ++nameEnd;
        }
        if (nameEnd - local == sizeof element - 1 &&
            std::memcmp(text + local, element, sizeof element - 1) == 0)
            return valueOf(text, length, nameEnd);
        at = nameEnd;
    }
    return ManifestCodePage::system;
}
