#include "peer_check.h"

#include "program_file.h"

namespace {

// Paths beyond this are not followed; such a peer counts as unknown.
constexpr DWORD kImagePathCapacity = 1024;

// The window's program in wide text: the ANSI form would put best-fit
// stand-ins for what the code page lacks (D for a full-width D), naming
// another file.
bool owningProgramPath(DWORD processId, wchar_t* path, DWORD capacity)
{
    // The limited right is the least one that names a process's image; a
    // process that refuses it refuses every wider right too.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return false;
    DWORD size = capacity;
    const bool found = QueryFullProcessImageNameW(process, 0, path, &size) != FALSE;
    CloseHandle(process);
    return found;
}

bool fileIdentity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* identity)
{
    // Attributes only, sharing everything: the program is running. A folder
    // does not open this way, and runs nothing.
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, identity) != FALSE;
    CloseHandle(file);
    return known;
}

bool isSameFile(const wchar_t* first, const wchar_t* second)
{
    // The same spelling is the same file, and spares opening both.
    if (lstrcmpW(first, second) == 0)
        return true;
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    if (!fileIdentity(first, &a) || !fileIdentity(second, &b))
        return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

bool isDictionaryWindow(HWND window, const char* programPath)
{
    // A handle that names no live window has no thread: one call tells both.
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0 || processId == 0)
        return false;
    wchar_t image[kImagePathCapacity];
    if (!owningProgramPath(processId, image, kImagePathCapacity))
        return false;
    wchar_t started[kImagePathCapacity];
    // The common case, a full path with its extension, runs that very file:
    // no folder needs searching.
    if (directProgramName(programPath, started, kImagePathCapacity))
        return isSameFile(image, started);
    return findStartedProgram(programPath, started, kImagePathCapacity) &&
           isSameFile(image, started);
}
