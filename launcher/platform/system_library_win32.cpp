// LOAD_LIBRARY_SEARCH_SYSTEM32 keeps the DLL and its imports in the system
// folder. A system without the search flags refuses the call with
// ERROR_INVALID_PARAMETER; there the full path names the file, though its
// imports are then searched for as usual.
#include "system_library_win32.h"

namespace {

constexpr UINT systemPathCapacity = MAX_PATH + 32;

}  // namespace

HMODULE loadSystemLibrary(const wchar_t* name)
{
    HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library != nullptr || GetLastError() != ERROR_INVALID_PARAMETER)
        return library;
    wchar_t path[systemPathCapacity];
    const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
    const int nameLength = lstrlenW(name);
    if (folderLength == 0 || folderLength >= MAX_PATH ||
        folderLength + 1 + static_cast<UINT>(nameLength) >= systemPathCapacity)
        return nullptr;
    path[folderLength] = L'\\';
    lstrcpyW(path + folderLength + 1, name);
    return LoadLibraryW(path);
}
