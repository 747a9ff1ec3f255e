#include "library_path.h"

#include <cstring>

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

LibraryPathKind libraryPathKind(const char* configured)
{
    if (isSeparator(configured[0]) || (isDriveLetter(configured[0]) && configured[1] == ':'))
        return LibraryPathKind::asConfigured;
    for (const char* c = configured; *c != '\0'; ++c) {
        if (isSeparator(*c))
            return LibraryPathKind::inLauncherFolder;
    }
    return LibraryPathKind::bareName;
}

LibraryPathKind resolveLibraryPath(const char* configured, const char* launcherFolder,
                                   char (&out)[libraryPathCapacity])
{
    LibraryPathKind kind = libraryPathKind(configured);
    std::size_t folderLength = strnlen(launcherFolder, modulePathCapacity - 1);
    std::size_t length = strnlen(configured, LaunchSettings::jvmPathCapacity - 1);
    std::size_t at = 0;
    if (kind == LibraryPathKind::inLauncherFolder && folderLength > 0) {
        std::memcpy(out, launcherFolder, folderLength);
        at = folderLength;
        // A drive's root folder comes as "D:" and gets its separator here.
        if (!isSeparator(out[at - 1]))
            out[at++] = '\\';
    }
    std::memcpy(out + at, configured, length);
    out[at + length] = '\0';
    return kind;
}
