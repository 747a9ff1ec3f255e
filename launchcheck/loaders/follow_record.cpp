#include "follow_record.h"

#include <cstring>

#include "check_files.h"

namespace {

char folded(char c, bool ignoreCase)
{
    return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool samePath(const char* a, const char* b, bool ignoreCase)
{
    for (; folded(*a, ignoreCase) == folded(*b, ignoreCase); ++a, ++b) {
        if (*a == '\0')
            return true;
    }
    return false;
}

}  // namespace

void startFollowing(FollowRecord& record, bool ignoreCase, char separator)
{
    record.ignoreCase = ignoreCase;
    record.separator = separator;
    record.count = 0;
}

Follow followAt(FollowRecord& record, const char* path, int depth)
{
    if (depth >= maxFollowDepth)
        return Follow::beyondDepth;
    for (int i = 0; i < record.count; ++i) {
        if (samePath(record.paths[i], path, record.ignoreCase))
            return Follow::before;
    }
    std::size_t length = std::strlen(path);
    if (record.count < maxFollowed && length < followPathCapacity)
        std::memcpy(record.paths[record.count++], path, length + 1);
    return Follow::now;
}

bool fileInFolder(const FollowRecord& record, const char* folder, const char* name)
{
    char candidate[followPathCapacity];
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(name);
    if (folderLength == 0 || folderLength + 1 + nameLength >= sizeof candidate)
        return false;
    std::memcpy(candidate, folder, folderLength);
    candidate[folderLength] = record.separator;
    std::memcpy(candidate + folderLength + 1, name, nameLength + 1);
    return probePath(candidate) == PathKind::file;
}
