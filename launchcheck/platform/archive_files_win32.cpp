// Windows: MoveFileEx replaces the target; FindFirstFile lists a folder.
#include "archive_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

bool folderIsEmpty(const char* path)
{
    // The four extra bytes leave room for the backslash, the star and the terminator; a pattern
    // that would be cut is refused.
    char pattern[MAX_PATH + 4];
    if (std::snprintf(pattern, sizeof pattern, "%s\\*", path) >= static_cast<int>(sizeof pattern))
        return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool empty = true;
    // FindFirstFileA has already delivered an entry, so it is examined before the next is fetched.
    do {
        if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) {
            empty = false;
            break;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return empty;
}

bool replaceFile(const char* from, const char* to)
{
    // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of becoming a copy.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

unsigned long processNumber()
{
    return GetCurrentProcessId();
}
