/*
 * Decides for each library met on the way down whether its file is to be read now, and remembers
 * the paths taken. The record has to be emptied with startFollowing first, which also fixes the
 * case rule and the separator. followNow wraps followAt and turns a refusal for depth into a
 * report line and a noted limit.
 */
#include "follow_record.h"

#include <cstring>

#include "check_files.h"
#include "check_limits.h"
#include "report.h"

namespace {

char folded(char c, bool ignoreCase)
{
    return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool samePath(const char* a, const char* b, bool ignoreCase)
{
    // A path that is the beginning of the other differs from it at its NUL, so neither is read
    // past its end.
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
    // Depth 3 is the last that is read; depth 4 is refused.
    if (depth >= maxFollowDepth)
        return Follow::beyondDepth;
    for (int i = 0; i < record.count; ++i) {
        if (samePath(record.paths[i], path, record.ignoreCase))
            return Follow::before;
    }
    std::size_t length = std::strlen(path);
    // A path that finds no room is still read but not remembered, so it can be read again; the
    // depth limit alone then ends a cycle.
    if (record.count < maxFollowed && length < followPathCapacity)
        std::memcpy(record.paths[record.count++], path, length + 1);
    return Follow::now;
}

bool followNow(FollowRecord& record, const char* path, int depth, const char* label,
               CheckLimits& limits)
{
    switch (followAt(record, path, depth)) {
    case Follow::now:
        return true;
    case Follow::before:
        break;
    case Follow::beyondDepth:
        reportImport(depth, label, "not followed: deeper than the check follows");
        noteCheckLimit(limits, "what the libraries more than four levels below the VM library "
                               "need: the check does not follow them;");
        break;
    }
    return false;
}

bool fileInFolder(const FollowRecord& record, const char* folder, const char* name)
{
    char candidate[followPathCapacity];
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(name);
    // The joined path may have 4095 characters at most, which leaves a byte for the NUL.
    if (folderLength == 0 || folderLength + 1 + nameLength >= sizeof candidate)
        return false;
    std::memcpy(candidate, folder, folderLength);
    candidate[folderLength] = record.separator;
    std::memcpy(candidate + folderLength + 1, name, nameLength + 1);
    return probePath(candidate) == PathKind::file;
}
