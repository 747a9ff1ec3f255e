// Linux: the kernel reports a running program's path with every link
// resolved (/proc/self/exe), so the check resolves the same way.
#include "check_files.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

PathKind probePath(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return PathKind::missing;
    return S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::file;
}

bool programPath(const char* given, char* out, std::size_t capacity)
{
    char resolved[PATH_MAX];
    out[0] = '\0';
    if (realpath(given, resolved) == nullptr)
        return false;
    std::size_t length = strnlen(resolved, sizeof resolved);
    if (length >= capacity)
        return false;
    std::memcpy(out, resolved, length + 1);
    return true;
}

char classPathSeparator()
{
    return ':';
}

bool launcherPath(const char* given, int, char* out, std::size_t capacity)
{
    return programPath(given, out, capacity);
}

bool launcherNamesItself()
{
    // Linux paths are bytes: every path names its file.
    return true;
}

bool launcherPathsInAnsi()
{
    return false;
}

bool launcherFolderReadable()
{
    return true;
}

const char* launcherOwnForm()
{
    return nullptr;
}

void reportLauncherPathForm()
{
}

int argumentLosingLetters(int, int, char* lossy, std::size_t capacity)
{
    if (capacity > 0)
        lossy[0] = '\0';
    return -1;
}

// Linux paths are the bytes the report prints; only UTF-8 reads as letters.
bool pathReportText(const char* path, char* out, std::size_t capacity)
{
    std::size_t at = 0;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(path);
    while (*c != 0) {
        int follow = *c < 0x80 ? 0 : (*c & 0xE0) == 0xC0 ? 1 : (*c & 0xF0) == 0xE0 ? 2 : (*c & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || (follow == 1 && *c < 0xC2))
            return false;
        for (int i = 1; i <= follow; ++i) {
            if ((c[i] & 0xC0) != 0x80)
                return false;
        }
        if (at + static_cast<std::size_t>(follow) + 1 >= capacity)
            return false;
        for (int i = 0; i <= follow; ++i)
            out[at++] = static_cast<char>(c[i]);
        c += follow + 1;
    }
    out[at] = '\0';
    return true;
}
