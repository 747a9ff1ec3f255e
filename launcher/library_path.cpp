#include "library_path.h"

#include <cstring>

#include "path_separator.h"

namespace {

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

LibraryPathKind libraryPathKind(const char* configured, LeadByteTest isLead)
{
    if (isSeparatorByte(configured[0]) || (isDriveLetter(configured[0]) && configured[1] == ':'))
        return LibraryPathKind::asConfigured;
    if (firstSeparator(configured, isLead) != noSeparator)
        return LibraryPathKind::inLauncherFolder;
    return LibraryPathKind::bareName;
}

LibraryPathKind resolveLibraryPath(const char* configured, const char* launcherFolder,
                                   char (&out)[libraryPathCapacity], LeadByteTest isLead)
{
    LibraryPathKind kind = libraryPathKind(configured, isLead);
    std::size_t folderLength = strnlen(launcherFolder, modulePathCapacity - 1);
    std::size_t length = strnlen(configured, LaunchSettings::jvmPathCapacity - 1);
    std::size_t at = 0;
    if (kind == LibraryPathKind::inLauncherFolder && folderLength > 0) {
        std::memcpy(out, launcherFolder, folderLength);
        at = folderLength;
        // A drive's root folder comes as "D:" and gets its separator here;
        // so does C:\一覧表, whose last byte is 5C but no separator.
        if (!endsWithSeparator(out, at, isLead))
            out[at++] = '\\';
    }
    std::memcpy(out + at, configured, length);
    out[at + length] = '\0';
    return kind;
}
