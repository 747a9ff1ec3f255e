/*
 * Scans a manifest's bytes for the code page it asks for, without building a tree. The loop in
 * manifestCodePage steps over comments, character data, declarations and end tags, and keeps the
 * start tags of open elements as offsets into the text. An activeCodePage element is judged
 * against that stack, and the first one in the wanted namespace settles the answer by its text.
 * One outside it only turns the final answer from system to ignored. A search that finds nothing
 * gives length, which ends the loop.
 */
#include "manifest_code_page.h"

#include <cstring>

namespace {

// Manifests nest four or five elements deep; past this depth a namespace
// is sought on the element itself and the outermost ones kept.
constexpr int keptDepth = 32;

// at must not be past length, as the unsigned subtraction would wrap.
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
    return isBlank(c) || c == '>' || c == '/' || c == '=';
}

// A start tag: where it begins ('<'), where its name ends, where it ends
// ('>' or length), and its prefix.
struct Tag {
    std::size_t start;
    std::size_t nameEnd;
    std::size_t end;
    std::size_t prefixStart;
    std::size_t prefixLength;  // 0: no prefix
};

// Where the tag's '>' stands, past quoted attribute values.
std::size_t tagEnd(const char* text, std::size_t length, std::size_t at)
{
    // The quote now open, or '\0' outside a value. Only the same character closes it, so in
    // a="x>'y"> the last '>' ends the tag.
    char quote = '\0';
    for (; at < length; ++at) {
        char c = text[at];
        if (quote != '\0') {
            if (c == quote)
                quote = '\0';
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return length;
}

// The value of the tag's attribute named `name` (nameLength bytes), if it
// declares one.
bool attribute(const char* text, const Tag& tag, const char* name, std::size_t nameLength,
               std::size_t& valueStart, std::size_t& valueLength)
{
    std::size_t at = tag.nameEnd;
    while (at < tag.end) {
        while (at < tag.end && (isBlank(text[at]) || text[at] == '/'))
            ++at;
        std::size_t attributeStart = at;
        while (at < tag.end && !endsName(text[at]))
            ++at;
        std::size_t attributeLength = at - attributeStart;
        while (at < tag.end && isBlank(text[at]))
            ++at;
        if (at >= tag.end || text[at] != '=') {
            // An empty name here means a character such as '>' that starts no attribute; without
            // this step the loop would stand still on it.
            if (attributeLength == 0)
                ++at;
            continue;
        }
        ++at;
        while (at < tag.end && isBlank(text[at]))
            ++at;
        // An unquoted value is not taken: its text is read next as if it were an attribute name.
        if (at >= tag.end || (text[at] != '"' && text[at] != '\''))
            continue;
        char quote = text[at++];
        std::size_t start = at;
        while (at < tag.end && text[at] != quote)
            ++at;
        // Names are compared whole, prefix included, and only after the value has been passed, so
        // text inside quotes is not mistaken for a name.
        if (attributeLength == nameLength &&
            std::memcmp(text + attributeStart, name, nameLength) == 0) {
            valueStart = start;
            valueLength = at - start;
            return true;
        }
        ++at;
    }
    return false;
}

// Whether the element of tag `inner`, with the enclosing tags open[0,
// depth), is in the 2019 Windows settings namespace.
bool inWindowsSettings2019(const char* text, const Tag& inner, const Tag* open, int depth)
{
    // The declaration to look for: "xmlns" without a prefix, "xmlns:ws" for the prefix ws.
    char name[64] = "xmlns";
    std::size_t nameLength = 5;
    if (inner.prefixLength > 0) {
        // "xmlns:" takes 6 of the 64 bytes, so a prefix of up to 57 fits; a longer one counts as
        // not in the namespace.
        if (inner.prefixLength > sizeof name - 7)
            return false;
        name[5] = ':';
        std::memcpy(name + 6, text + inner.prefixStart, inner.prefixLength);
        nameLength = 6 + inner.prefixLength;
    }
    std::size_t valueStart = 0;
    std::size_t valueLength = 0;
    bool declared = attribute(text, inner, name, nameLength, valueStart, valueLength);
    // From the innermost element outwards: depth 3 tries 2, 1, 0. The nearest declaration hides
    // those further out, so the search stops there even when it names another namespace.
    for (int i = depth; !declared && i-- > 0;)
        declared = attribute(text, open[i], name, nameLength, valueStart, valueLength);
    return declared && valueLength == sizeof windowsSettings2019 - 1 &&
           std::memcmp(text + valueStart, windowsSettings2019, valueLength) == 0;
}

ManifestCodePage valueOf(const char* text, std::size_t length, const Tag& tag)
{
    // An empty element names no code page.
    if (tag.end == length || text[tag.end - 1] == '/')
        return ManifestCodePage::other;
    std::size_t from = tag.end + 1;
    // The value ends at the first markup of any kind, or at the text's end; to is never before
    // from, so the lengths below cannot wrap.
    std::size_t to = find(text, length, from, "<");
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    const char utf8[] = "utf-8";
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
    static Tag open[keptDepth];
    int depth = 0;
    bool seen = false;
    std::size_t at = 0;
    while (at < length) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        if (startsWith(text, length, at, "<!--")) {
            at = find(text, length, at + 4, "-->") + 3;
            continue;
        }
        if (startsWith(text, length, at, "<![CDATA[")) {
            at = find(text, length, at + 9, "]]>") + 3;
            continue;
        }
        // Must follow the two tests above: "<!" also begins a comment and a character data
        // section, which may hold a '>' before their end.
        if (startsWith(text, length, at, "<?") || startsWith(text, length, at, "<!")) {
            at = find(text, length, at + 2, ">") + 1;
            continue;
        }
        if (startsWith(text, length, at, "</")) {
            // A stray end tag leaves the depth at 0.
            if (depth > 0)
                --depth;
            at = find(text, length, at + 2, ">") + 1;
            continue;
        }
        // A start tag's name; its local part follows any prefix.
        Tag tag = {at, at + 1, length, at + 1, 0};
        // In "<ws:activeCodePage" at offset 10, the prefix starts at 11 with length 2 and the
        // local part at 14.
        std::size_t local = tag.nameEnd;
        while (tag.nameEnd < length && !endsName(text[tag.nameEnd])) {
            if (text[tag.nameEnd] == ':') {
                local = tag.nameEnd + 1;
                tag.prefixLength = tag.nameEnd - tag.prefixStart;
            }
            ++tag.nameEnd;
        }
        tag.end = tagEnd(text, length, tag.nameEnd);
        if (tag.nameEnd - local == sizeof element - 1 &&
            std::memcmp(text + local, element, sizeof element - 1) == 0) {
            if (inWindowsSettings2019(text, tag, open, depth < keptDepth ? depth : keptDepth))
                return valueOf(text, length, tag);
            // The scan goes on, as a later element may be in the right namespace.
            seen = true;
        }
        bool empty = tag.end < length && text[tag.end - 1] == '/';
        if (!empty) {
            // Elements too deep to keep are still counted, so that their end tags bring depth back
            // to the right entry.
            if (depth < keptDepth)
                open[depth] = tag;
            ++depth;
        }
        at = tag.end < length ? tag.end + 1 : length;
    }
    return seen ? ManifestCodePage::ignored : ManifestCodePage::system;
}
