#include "peer_check.h"

#include "program_file.h"

#include <cstring>

namespace {

// Paths beyond this are not followed; such a peer counts as unknown.
constexpr DWORD kImagePathCapacity = 1024;

bool owningProgramPath(DWORD processId, char* path, DWORD capacity)
{
    // The limited right is the least one that names a process's image; a
    // process that refuses it refuses every wider right too.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return false;
    DWORD size = capacity;
    const bool found = QueryFullProcessImageNameA(process, 0, path, &size) != FALSE;
    CloseHandle(process);
    return found;
}

bool fileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION* identity)
{
    // Attributes only, sharing everything: the program is running.
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, identity) != FALSE;
    CloseHandle(file);
    return known;
}

bool isSameFile(const char* first, const char* second)
{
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
    if (!IsWindow(window))
        return false;
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0 || processId == 0)
        return false;
    char image[kImagePathCapacity];
    if (!owningProgramPath(processId, image, kImagePathCapacity))
        return false;
    char started[kImagePathCapacity];
    if (!findStartedProgram(programPath, started, kImagePathCapacity))
        return false;
    // The same spelling is the same file, and spares opening both.
    if (std::strcmp(image, started) == 0)
        return true;
    return isSameFile(image, started);
}
