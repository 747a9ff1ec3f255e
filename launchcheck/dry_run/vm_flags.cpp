// The list holds one line per flag the VM has, unlocked ones only:
// "    TYPE NAME = VALUE {KIND} {ORIGIN}" (the type right-aligned, so that
// "ccstrlist" has no blank before it), ":=" for a flag set on the command
// line, after a line "[Global flags]". Reading it asks nothing of the VM
// after it is created: no class is loaded for it.
#include "vm_flags.h"

#include <cstring>

#include "vm_option_parser.h"

namespace {

constexpr std::size_t namesCapacity = 64 * 1024;
constexpr int wordCapacity = 512;
constexpr std::size_t wordTextCapacity = 64 * 1024;

// The list's names, each between '\n's.
char g_names[namesCapacity];
std::size_t g_namesUsed;
bool g_inList;
bool g_seen;
char g_wordText[wordTextCapacity];
std::size_t g_wordTextUsed;
const char* g_words[wordCapacity];
int g_wordCount;

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// The second field of a list line, when its third is "=" or ":=".
bool listedName(const char* line, std::size_t length, const char*& name, std::size_t& nameLength)
{
    std::size_t at = 0;
    const char* fields[3];
    std::size_t lengths[3];
    for (int field = 0; field < 3; ++field) {
        while (at < length && blank(line[at]))
            ++at;
        fields[field] = line + at;
        while (at < length && !blank(line[at]))
            ++at;
        lengths[field] = static_cast<std::size_t>(line + at - fields[field]);
        if (lengths[field] == 0)
            return false;
    }
    bool equals = (lengths[2] == 1 && fields[2][0] == '=') ||
                  (lengths[2] == 2 && fields[2][0] == ':' && fields[2][1] == '=');
    name = fields[1];
    nameLength = lengths[1];
    return equals;
}

bool listed(const char* name)
{
    std::size_t length = std::strlen(name);
    for (const char* at = g_names; (at = std::strstr(at, name)) != nullptr; ++at) {
        if (at > g_names && at[-1] == '\n' && at[length] == '\n')
            return true;
    }
    return false;
}

}  // namespace

void resetFlagList()
{
    g_names[0] = '\n';
    g_names[1] = '\0';
    g_namesUsed = 1;
    g_inList = false;
    g_seen = false;
    g_wordTextUsed = 0;
    g_wordCount = 0;
}

bool takeFlagListLine(const char* line, std::size_t length, bool listAsked)
{
    const char header[] = "[Global flags]";
    if (length == sizeof header - 1 && std::memcmp(line, header, length) == 0) {
        g_inList = true;
        g_seen = true;
        return listAsked;
    }
    const char* name = nullptr;
    std::size_t nameLength = 0;
    if (!g_inList || !listedName(line, length, name, nameLength)) {
        g_inList = false;
        return false;
    }
    if (g_namesUsed + nameLength + 2 <= namesCapacity) {
        std::memcpy(g_names + g_namesUsed, name, nameLength);
        g_namesUsed += nameLength;
        g_names[g_namesUsed++] = '\n';
        g_names[g_namesUsed] = '\0';
    }
    return listAsked;
}

void noteFlagWord(const char* word, std::size_t length)
{
    if (g_wordCount >= wordCapacity || g_wordTextUsed + length + 1 > wordTextCapacity)
        return;
    std::memcpy(g_wordText + g_wordTextUsed, word, length);
    g_wordText[g_wordTextUsed + length] = '\0';
    g_words[g_wordCount++] = g_wordText + g_wordTextUsed;
    g_wordTextUsed += length + 1;
}

bool flagListSeen()
{
    return g_seen;
}

bool unknownFlagWords(char* out, std::size_t capacity)
{
    std::size_t used = 0;
    out[0] = '\0';
    bool any = false;
    for (int i = 0; i < g_wordCount; ++i) {
        FlagWord flag = parseFlagWord(g_words[i]);
        if (flag.name[0] == '\0' || listed(flag.name))
            continue;
        any = true;
        std::size_t length = std::strlen(g_words[i]);
        if (used + length + 2 > capacity)
            continue;
        if (used > 0)
            out[used++] = ' ';
        std::memcpy(out + used, g_words[i], length + 1);
        used += length;
    }
    return any;
}
