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
