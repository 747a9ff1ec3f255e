// Linux: a mapped archive stands in /proc/self/maps under its real path,
// which ends each line that maps a file.
#include "class_data_archive.h"

#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>

int archiveMapped(const char* path)
{
    char real[PATH_MAX];
    if (realpath(path, real) == nullptr)
        return 0;
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return -1;
    const std::size_t realLength = std::strlen(real);
    char line[PATH_MAX + 128];
    int found = 0;
    while (found == 0 && std::fgets(line, sizeof line, maps) != nullptr) {
        std::size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (length > realLength && line[length - realLength - 1] == ' ' &&
            std::strcmp(line + length - realLength, real) == 0)
            found = 1;
    }
    std::fclose(maps);
    return found;
}
