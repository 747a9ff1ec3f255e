#include "windows_search_order.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "pe_image.h"

namespace {

// PATH may hold up to 32767 characters.
char g_pathVariable[32768];

bool startsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

// folder + "\" + name into out; false when it would reach MAX_PATH, which
// the ANSI loader calls cannot open.
bool joinFolder(const char* folder, std::size_t folderLength, const char* name, char* out)
{
    std::size_t nameLength = std::strlen(name);
    bool separator = folderLength > 0 && folder[folderLength - 1] != '\\' &&
                     folder[folderLength - 1] != '/';
    std::size_t total = folderLength + (separator ? 1 : 0) + nameLength;
    if (folderLength == 0 || total >= searchPathCapacity)
        return false;
    std::memcpy(out, folder, folderLength);
    if (separator)
        out[folderLength] = '\\';
    std::memcpy(out + folderLength + (separator ? 1 : 0), name, nameLength + 1);
    return true;
}

// The machine of the PE image at path; false when it is none or unreadable.
bool imageMachine(const char* path, std::uint16_t& machine)
{
    machine = 0;
    ByteSource source;
    if (!openFileSource(path, source))
        return false;
    static PeHeaders headers;
    bool image = readPeHeaders(source, headers) == PeRead::ok;
    closeFileSource(source);
    if (image)
        machine = headers.machine;
    return image;
}

// One folder of the order: true when the search ends there. A file of the
// other width passed over is kept in where as the reason, should nothing fit.
bool tryFolder(const WindowsSearch& search, const char* folder, std::size_t folderLength,
               const char* name, char* where, SearchResult& result)
{
    char candidate[searchPathCapacity];
    if (!joinFolder(folder, folderLength, name, candidate))
        return false;
    DWORD attributes = GetFileAttributesA(candidate);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    std::uint16_t machine = 0;
    const bool image = imageMachine(candidate, machine);
    if (image && machine == search.machine) {
        std::memcpy(where, candidate, sizeof candidate);
        result = SearchResult::found;
        return true;
    }
    if (image && search.passesOverOtherWidth) {
        if (result != SearchResult::unusable) {
            std::memcpy(where, candidate, sizeof candidate);
            result = SearchResult::unusable;
        }
        return false;
    }
    std::memcpy(where, candidate, sizeof candidate);
    result = SearchResult::unusable;
    return true;
}

bool copyFolder(const char* from, char (&to)[searchPathCapacity])
{
    std::size_t length = std::strlen(from);
    if (length >= sizeof to)
        return false;
    std::memcpy(to, from, length + 1);
    return true;
}

}  // namespace

bool imageOfMachine(const char* path, std::uint16_t machine)
{
    std::uint16_t found = 0;
    return imageMachine(path, found) && found == machine;
}

void prepareSearch(const char* launcherFolder, std::uint16_t machine, bool is64,
                   WindowsSearch& search)
{
    search = {};
    search.machine = machine;
    search.is64 = is64;
    copyFolder(launcherFolder, search.applicationFolder);
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length > 0 && length < sizeof folder) {
        copyFolder(folder, search.windowsFolder);
        joinFolder(folder, length, "System", search.system16Folder);
    }
    // Only a system that runs both widths has a folder for 32-bit programs.
    search.passesOverOtherWidth = GetSystemWow64DirectoryA(folder, sizeof folder) > 0;
    const bool checkIs64 = sizeof(void*) == 8;
    if (is64 == checkIs64) {
        length = GetSystemDirectoryA(folder, sizeof folder);
        search.systemFolderKnown = length > 0 && length < sizeof folder &&
                                   copyFolder(folder, search.systemFolder);
    } else if (!is64) {
        length = GetSystemWow64DirectoryA(folder, sizeof folder);
        search.systemFolderKnown = length > 0 && length < sizeof folder &&
                                   copyFolder(folder, search.systemFolder);
    } else {
        // A 32-bit program sees the 64-bit system folder only by this alias.
        char alias[searchPathCapacity];
        search.systemFolderKnown =
            search.windowsFolder[0] != '\0' &&
            joinFolder(search.windowsFolder, std::strlen(search.windowsFolder), "Sysnative",
                       alias) &&
            GetFileAttributesA(alias) != INVALID_FILE_ATTRIBUTES && copyFolder(alias, search.systemFolder);
    }
}

SearchResult searchLibrary(const WindowsSearch& search, const char* name, char* where)
{
    where[0] = '\0';
    if (startsWithNoCase(name, "api-ms-win-") || startsWithNoCase(name, "ext-ms-"))
        return SearchResult::apiSet;
    SearchResult result = SearchResult::missing;
    // The current directory is the application folder by now, so it adds nothing new.
    const char* folders[] = {search.applicationFolder, search.systemFolder, search.system16Folder,
                             search.windowsFolder, search.applicationFolder};
    for (const char* folder : folders) {
        if (tryFolder(search, folder, std::strlen(folder), name, where, result))
            return result;
    }
    DWORD length = GetEnvironmentVariableA("PATH", g_pathVariable, sizeof g_pathVariable);
    if (length == 0 || length >= sizeof g_pathVariable)
        return result;
    const char* entry = g_pathVariable;
    while (*entry != '\0') {
        const char* end = std::strchr(entry, ';');
        std::size_t entryLength = end ? static_cast<std::size_t>(end - entry) : std::strlen(entry);
        if (entryLength > 0 && entryLength < searchPathCapacity &&
            tryFolder(search, entry, entryLength, name, where, result))
            return result;
        if (end == nullptr)
            break;
        entry = end + 1;
    }
    return result;
}

SearchResult searchRuntimeFolders(const WindowsSearch& search, const char* vmFolder,
                                  const char* aboveFolder, const char* name, char* where)
{
    where[0] = '\0';
    if (startsWithNoCase(name, "api-ms-win-") || startsWithNoCase(name, "ext-ms-"))
        return SearchResult::apiSet;
    SearchResult result = SearchResult::missing;
    const char* folders[] = {vmFolder, search.applicationFolder, aboveFolder, search.systemFolder};
    for (const char* folder : folders) {
        if (tryFolder(search, folder, std::strlen(folder), name, where, result))
            return result;
    }
    return result;
}

bool runtimeFolderSearchAvailable()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}
