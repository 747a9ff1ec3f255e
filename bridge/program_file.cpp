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
constexpr DWORD kNameCapacity = kTextBufferCapacity;

bool isWideSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The length bytes at text as wide text in name (capacity characters,
// terminated). Only the exact conversion counts: a byte the code page does
// not define fails it, where the plain one would put a stand-in.
bool exactWide(const char* text, std::size_t length, wchar_t* name, DWORD capacity)
{
    if (length == 0 || length >= capacity)
        return false;
    const int written = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text,
                                            static_cast<int>(length), name,
                                            static_cast<int>(capacity - 1));
    if (written <= 0)
        return false;
    name[written] = L'\0';
    return true;
}

// Appends text (length characters) and a ';' to the folder list at *used.
bool appendFolder(wchar_t* list, DWORD capacity, DWORD* used, const wchar_t* text, DWORD length)
{
    if (length == 0 || length + 2 > capacity - *used)
        return false;
    std::memcpy(list + *used, text, length * sizeof(wchar_t));
    *used += length;
    list[(*used)++] = L';';
    list[*used] = L'\0';
    return true;
}

// The folder of the running program's file, without its last separator
// unless it is the drive's root.
DWORD programFolder(wchar_t* folder, DWORD capacity)
{
    const DWORD length = GetModuleFileNameW(nullptr, folder, capacity);
    if (length == 0 || length >= capacity)
        return 0;
    DWORD end = length;
    while (end > 0 && !isWideSeparator(folder[end - 1]))
        --end;
    if (end == 0)
        return 0;
    if (end == 3 && folder[1] == L':')
        return end;
    return end - 1;
}

// The folders a process start searches before PATH, as one search list.
bool fixedFolders(const wchar_t* name, wchar_t* list, DWORD capacity)
{
    wchar_t folder[MAX_PATH + 8];
    DWORD used = 0;
    list[0] = L'\0';
    if (!appendFolder(list, capacity, &used, folder, programFolder(folder, MAX_PATH)))
        return false;
    // NoDefaultCurrentDirectoryInExePath leaves the current folder out for
    // a bare name.
    if (NeedCurrentDirectoryForExePathW(name) &&
        !appendFolder(list, capacity, &used, L".", 1))
        return false;
    DWORD length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !appendFolder(list, capacity, &used, folder, length))
        return false;
    length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const DWORD windowsLength = length;
    if (folder[length - 1] != L'\\')
        folder[length++] = L'\\';
    std::memcpy(folder + length, L"system", sizeof L"system");
    if (!appendFolder(list, capacity, &used, folder, length + 6) ||
        !appendFolder(list, capacity, &used, folder, windowsLength))
        return false;
    list[used - 1] = L'\0';
    return true;
}

DWORD searchPathVariable(const wchar_t* name, wchar_t* file, DWORD capacity)
{
    wchar_t folders[kPathVariableCapacity];
    const DWORD length = GetEnvironmentVariableW(L"PATH", folders, kPathVariableCapacity);
    if (length == 0 || length >= kPathVariableCapacity)
        return 0;
    return SearchPathW(folders, name, L".exe", capacity, file, nullptr);
}

// The file a process start finds for one program name. The search is one
// list on the platform, PATH last: a name found earlier ends it, even as a
// folder, which then starts nothing.
bool findProgramFile(const wchar_t* name, wchar_t* file, DWORD capacity)
{
    wchar_t list[kFixedFoldersCapacity];
    if (!fixedFolders(name, list, kFixedFoldersCapacity))
        return false;
    DWORD length = SearchPathW(list, name, L".exe", capacity, file, nullptr);
    if (length == 0)
        length = searchPathVariable(name, file, capacity);
    if (length == 0 || length >= capacity)
        return false;
    const DWORD attributes = GetFileAttributesW(file);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool findNamedFile(const char* text, std::size_t length, wchar_t* file, DWORD capacity)
{
    wchar_t name[kNameCapacity];
    return exactWide(text, length, name, kNameCapacity) &&
           findProgramFile(name, file, capacity);
}

// Where the start line's one program name lies in program, when the line
// has only one: *start and *length set. False when the platform would try
// the line cut at each blank or tab in turn.
bool singleProgramName(const char* program, std::size_t programLength, std::size_t* start,
                       std::size_t* length)
{
    *start = 0;
    *length = programLength;
    // The start line puts such a path in quotes itself.
    if (quotesProgramPath(program, programLength))
        return true;
    // A name the caller quoted runs to the next quote.
    if (program[0] == '"') {
        const void* close = std::memchr(program + 1, '"', programLength - 1);
        if (close != nullptr) {
            *start = 1;
            *length = static_cast<std::size_t>(static_cast<const char*>(close) - program) - 1;
            return true;
        }
    }
    // Without a blank or a tab there is nothing to cut at.
    return std::memchr(program, ' ', programLength) == nullptr &&
           std::memchr(program, '\t', programLength) == nullptr;
}

// A full path: a drive and its root, or a server's share. Anything else is
// taken against some folder first.
bool isFullPath(const wchar_t* name)
{
    const bool drive = ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) &&
                       name[1] == L':' && isWideSeparator(name[2]);
    return drive || (isWideSeparator(name[0]) && isWideSeparator(name[1]));
}

// Whether the name's last part holds a full stop: the start adds ".exe"
// only to one without.
bool hasExtension(const wchar_t* name)
{
    const wchar_t* last = name;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (isWideSeparator(*c))
            last = c + 1;
    }
    for (const wchar_t* c = last; *c != L'\0'; ++c) {
        if (*c == L'.')
            return true;
    }
    return false;
}

}  // namespace

bool directProgramName(const char* program, wchar_t* name, DWORD capacity)
{
    const std::size_t programLength = std::strlen(program);
    std::size_t start = 0;
    std::size_t length = 0;
    if (programLength == 0 || !singleProgramName(program, programLength, &start, &length))
        return false;
    return exactWide(program + start, length, name, capacity) && isFullPath(name) &&
           hasExtension(name);
}

bool findStartedProgram(const char* program, wchar_t* file, DWORD capacity)
{
    const std::size_t length = std::strlen(program);
    std::size_t start = 0;
    std::size_t nameLength = 0;
    if (length == 0)
        return false;
    if (singleProgramName(program, length, &start, &nameLength))
        return findNamedFile(program + start, nameLength, file, capacity);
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
