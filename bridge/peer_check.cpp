#include "peer_check.h"

#include <cstring>

namespace {

// Image paths beyond this are not followed; such a peer counts as unknown.
constexpr DWORD kImagePathCapacity = 1024;

bool owningProgramPath(DWORD processId, char* path, DWORD capacity)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)  // systems before the limited right
        process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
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

// A path the caller quoted whole, "\"<file>\"" with no other quote, names
// the file between the quotes: the one its start line runs. Copies that file
// name into name (capacity bytes); false for any other text.
bool unquotedPath(const char* path, char* name, std::size_t capacity)
{
    const std::size_t length = std::strlen(path);
    if (length < 2 || path[0] != '"' || path[length - 1] != '"' || length - 2 >= capacity)
        return false;
    if (std::memchr(path + 1, '"', length - 2) != nullptr)
        return false;
    std::memcpy(name, path + 1, length - 2);
    name[length - 2] = '\0';
    return true;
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
    char unquoted[kImagePathCapacity];
    if (unquotedPath(programPath, unquoted, sizeof unquoted))
        programPath = unquoted;
    // The caller usually names the program as it was started: the same
    // spelling is the same file, and spares opening both.
    if (std::strcmp(image, programPath) == 0)
        return true;
    return isSameFile(image, programPath);
}
