// The bookkeeping both loader models keep while they follow a VM library's
// imports into the application's own libraries: each file read once, never
// deeper than maxFollowDepth. Paths compare as the platform's file system
// names them (without case on Windows) and join with its separator.
#pragma once

#include <cstddef>

constexpr int maxFollowDepth = 4;
constexpr int maxFollowed = 32;
constexpr std::size_t followPathCapacity = 4096;

struct FollowRecord {
    bool ignoreCase;
    char separator;
    int count;
    char paths[maxFollowed][followPathCapacity];
};

// Empties the record for a new VM library.
void startFollowing(FollowRecord& record, bool ignoreCase, char separator);

enum class Follow {
    now,          // read it: recorded here (or the record is full)
    before,       // read already
    beyondDepth,  // deeper than the check follows
};

// Whether the file at path, met at depth, is to be read now.
Follow followAt(FollowRecord& record, const char* path, int depth);

struct CheckLimits;

// followAt, with a line below the library (label names its part) and the
// check's limit noted when it lies deeper than the check follows. True when
// the file is to be read now.
bool followNow(FollowRecord& record, const char* path, int depth, const char* label,
               CheckLimits& limits);

// Whether a file of that name lies in folder.
bool fileInFolder(const FollowRecord& record, const char* folder, const char* name);
