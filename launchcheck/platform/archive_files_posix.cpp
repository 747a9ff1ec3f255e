// Linux: rename replaces the target in one step.
#include "archive_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

bool folderIsEmpty(const char* path)
{
    DIR* folder = opendir(path);
    if (folder == nullptr)
        return false;
    bool empty = true;
    while (dirent* entry = readdir(folder)) {
        // Every folder lists itself and its parent, so these two do not count; the first other
        // entry settles the answer.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(folder);
    return empty;
}

bool replaceFile(const char* from, const char* to)
{
    // Both paths must be on one file system, since rename does not copy across them.
    return std::rename(from, to) == 0;
}

unsigned long processNumber()
{
    return static_cast<unsigned long>(getpid());
}
