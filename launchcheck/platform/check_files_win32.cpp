// Windows: GetModuleFileNameA reports the full path name the program was
// started under, which GetFullPathNameA gives without starting it.
#include "check_files.h"

#include <windows.h>

PathKind probePath(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

bool programPath(const char* given, char* out, std::size_t capacity)
{
    out[0] = '\0';
    DWORD length = GetFullPathNameA(given, static_cast<DWORD>(capacity), out, nullptr);
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

char classPathSeparator()
{
    return ';';
}
