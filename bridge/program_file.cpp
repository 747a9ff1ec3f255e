#include "program_file.h"

#include "command_line.h"

#include <cstring>

namespace {

// Room for the folders searched before PATH: the running program's own, the
// current one, the system folder, the 16-bit system folder, the Windows folder.
constexpr DWORD kFixedFoldersCapacity = 2048;
// An environment variable's largest value and its terminator.
constexpr DWORD kPathVariableCapacity = 32767;
// One program name taken from the start line.
constexpr std::size_t kNameCapacity = kTextBufferCapacity;

// Appends text (length bytes) and a ';' to the folder list at *used.
bool appendFolder(char* list, DWORD capacity, DWORD* used, const char* text, DWORD length)
{
    if (length == 0 || length + 2 > capacity - *used)
        return false;
    std::memcpy(list + *used, text, length);
    *used += length;
    list[(*used)++] = ';';
    list[*used] = '\0';
    return true;
}

// The folder of the running program's file, without its last separator
// unless it is the drive's root.
DWORD programFolder(char* folder, DWORD capacity)
{
    const DWORD length = GetModuleFileNameA(nullptr, folder, capacity);
    if (length == 0 || length >= capacity)
        return 0;
    DWORD end = length;
    while (end > 0 && folder[end - 1] != '\\' && folder[end - 1] != '/')
        --end;
    if (end == 0)
        return 0;
    if (end == 3 && folder[1] == ':')
        return end;
    return end - 1;
}

// The folders a process start searches before PATH, as one search list.
bool fixedFolders(const char* name, char* list, DWORD capacity)
{
    char folder[MAX_PATH + 8];
    DWORD used = 0;
    list[0] = '\0';
    if (!appendFolder(list, capacity, &used, folder, programFolder(folder, MAX_PATH)))
        return false;
    // NoDefaultCurrentDirectoryInExePath leaves the current folder out for
    // a bare name.
    if (NeedCurrentDirectoryForExePathA(name) && !appendFolder(list, capacity, &used, ".", 1))
        return false;
    DWORD length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !appendFolder(list, capacity, &used, folder, length))
        return false;
    length = GetSystemWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const DWORD windowsLength = length;
    if (folder[length - 1] != '\\')
        folder[length++] = '\\';
    std::memcpy(folder + length, "system", sizeof "system");
    if (!appendFolder(list, capacity, &used, folder, length + 6) ||
        !appendFolder(list, capacity, &used, folder, windowsLength))
        return false;
    list[used - 1] = '\0';
    return true;
}

// SearchPathA's answer within the folders of list: 0 for none, else the
// path's length, capacity or more when it does not fit.
DWORD searchFolders(const char* list, const char* name, char* file, DWORD capacity)
{
    return SearchPathA(list, name, ".exe", capacity, file, nullptr);
}

DWORD searchPathVariable(const char* name, char* file, DWORD capacity)
{
    char folders[kPathVariableCapacity];
    const DWORD length = GetEnvironmentVariableA("PATH", folders, sizeof folders);
    if (length == 0 || length >= sizeof folders)
        return 0;
    return searchFolders(folders, name, file, capacity);
}

// The file a process start finds for one program name. The search is one
// list on the platform, PATH last: a name found earlier ends it, even as a
// folder, which then starts nothing.
bool findProgramFile(const char* name, char* file, DWORD capacity)
{
    if (name[0] == '\0')
        return false;
    char list[kFixedFoldersCapacity];
    if (!fixedFolders(name, list, sizeof list))
        return false;
    DWORD length = searchFolders(list, name, file, capacity);
    if (length == 0)
        length = searchPathVariable(name, file, capacity);
    if (length == 0 || length >= capacity)
        return false;
    const DWORD attributes = GetFileAttributesA(file);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool findNamedFile(const char* text, std::size_t length, char* file, DWORD capacity)
{
    char name[kNameCapacity];
    if (length >= sizeof name)
        return false;
    std::memcpy(name, text, length);
    name[length] = '\0';
    return findProgramFile(name, file, capacity);
}

}  // namespace

bool findStartedProgram(const char* program, char* file, DWORD capacity)
{
    const std::size_t length = std::strlen(program);
    // The start line puts such a path in quotes itself.
    if (quotesProgramPath(program, length))
        return findNamedFile(program, length, file, capacity);
    // A name the caller quoted runs to the next quote.
    if (program[0] == '"') {
        const void* close = std::memchr(program + 1, '"', length - 1);
        if (close != nullptr) {
            const std::size_t nameLength =
                static_cast<std::size_t>(static_cast<const char*>(close) - program) - 1;
            return findNamedFile(program + 1, nameLength, file, capacity);
        }
    }
    // Otherwise the platform tries the line cut at each blank or tab in
    // turn. Cuts past the program text run into the word and name no file
    // the caller meant: those are not followed.
    for (std::size_t cut = 0; cut <= length; ++cut) {
        if (cut < length && program[cut] != ' ' && program[cut] != '\t')
            continue;
        if (findNamedFile(program, cut, file, capacity))
            return true;
    }
    return false;
}
