// The few file facts the check asks the platform for. One implementation
// file per platform; nothing here changes a file.
#pragma once

#include <cstddef>

enum class PathKind { missing, folder, file };

// What lies at path, followed through links as opening it would.
PathKind probePath(const char* path);

// The program at `given` under the full path the platform reports to the
// program itself once it runs (Linux: links resolved; Windows: the full
// path name). False when it cannot be told or does not fit.
bool programPath(const char* given, char* out, std::size_t capacity);

// Why a file cannot be opened, in a user's words: "no such file", "a folder,
// not a file" or "the file cannot be read".
inline const char* unopenedReason(const char* path)
{
    switch (probePath(path)) {
    case PathKind::missing:
        return "no such file";
    case PathKind::folder:
        return "a folder, not a file";
    case PathKind::file:
        break;
    }
    return "the file cannot be read";
}

// The separator of class path entries on this platform: ';' or ':'.
char classPathSeparator();
