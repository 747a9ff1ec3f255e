#include "windows_search_order.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "path_separator.h"
#include "pe_imports.h"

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
    bool separator = folderLength > 0 && !endsWithSeparator(folder, folderLength);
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

bool isApiSet(const char* name)
{
    return startsWithNoCase(name, "api-ms-win-") || startsWithNoCase(name, "ext-ms-");
}

// Module names compare without case.
int findName(const char (*names)[moduleNameCapacity], int count, const char* name)
{
    for (int i = 0; i < count; ++i) {
        if (_stricmp(names[i], name) == 0)
            return i;
    }
    return -1;
}

void addKnown(KnownDlls& known, const char* name)
{
    std::size_t length = std::strlen(name);
    if (length == 0 || length >= moduleNameCapacity || known.count == maxKnownDlls ||
        findName(known.names, known.count, name) >= 0)
        return;
    std::memcpy(known.names[known.count++], name, length + 1);
}

// What each known DLL imports is mapped with it: the list grows as it is read.
void addDependents(const char* systemFolder, KnownDlls& known)
{
    static PeHeaders headers;
    static PeImports imports;
    for (int i = 0; i < known.count; ++i) {
        char file[searchPathCapacity];
        ByteSource source;
        if (!joinFolder(systemFolder, std::strlen(systemFolder), known.names[i], file) ||
            !openFileSource(file, source))
            continue;
        if (readPeHeaders(source, headers) == PeRead::ok && readPeImports(source, headers, imports)) {
            for (int k = 0; k < imports.count; ++k) {
                if (!isApiSet(imports.names[k]))
                    addKnown(known, imports.names[k]);
            }
        }
        closeFileSource(source);
    }
}

}  // namespace

bool readKnownDlls(void* rootKey, const char* keyPath, const char* systemFolder, KnownDlls& known)
{
    known.count = 0;
    HKEY key;
    if (RegOpenKeyExA(static_cast<HKEY>(rootKey), keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    for (DWORD index = 0;; ++index) {
        char valueName[256];
        DWORD nameLength = sizeof valueName;
        char data[moduleNameCapacity + 1];
        DWORD dataLength = sizeof data - 1;
        DWORD type = 0;
        LONG result = RegEnumValueA(key, index, valueName, &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data), &dataLength);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;  // a value too long for a module name is none
        data[dataLength < sizeof data ? dataLength : sizeof data - 1] = '\0';
        if (std::strpbrk(data, "\\/%:") == nullptr)
            addKnown(known, data);
    }
    RegCloseKey(key);
    if (systemFolder[0] != '\0')
        addDependents(systemFolder, known);
    return true;
}

void addLoadedModule(WindowsSearch& search, const char* name, const char* file)
{
    LoadedModules& loaded = search.loaded;
    std::size_t nameLength = std::strlen(name);
    std::size_t fileLength = std::strlen(file);
    if (nameLength == 0 || nameLength >= moduleNameCapacity || fileLength >= searchPathCapacity ||
        loaded.count == maxLoadedModules || findName(loaded.names, loaded.count, name) >= 0)
        return;
    std::memcpy(loaded.names[loaded.count], name, nameLength + 1);
    std::memcpy(loaded.files[loaded.count], file, fileLength + 1);
    ++loaded.count;
}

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
    if (search.systemFolderKnown)
        readKnownDlls(HKEY_LOCAL_MACHINE, knownDllsKey, search.systemFolder, search.known);
}

namespace {

// What the loader settles before it looks into any folder, for either
// search: an API set, a module loaded already, a known DLL. True when that
// settles it.
bool settledBeforeFolders(const WindowsSearch& search, const char* name, char* where,
                          SearchResult& result)
{
    where[0] = '\0';
    result = SearchResult::apiSet;
    if (isApiSet(name))
        return true;
    int loaded = findName(search.loaded.names, search.loaded.count, name);
    if (loaded >= 0) {
        std::memcpy(where, search.loaded.files[loaded], searchPathCapacity);
        result = SearchResult::loaded;
        return true;
    }
    result = SearchResult::missing;
    if (findName(search.known.names, search.known.count, name) >= 0 &&
        tryFolder(search, search.systemFolder, std::strlen(search.systemFolder), name, where,
                  result)) {
        if (result == SearchResult::found)
            result = SearchResult::known;
        return true;
    }
    where[0] = '\0';
    result = SearchResult::missing;
    return false;
}

}  // namespace

SearchResult searchLibrary(const WindowsSearch& search, const char* name, char* where)
{
    SearchResult result;
    if (settledBeforeFolders(search, name, where, result))
        return result;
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
    SearchResult result;
    if (settledBeforeFolders(search, name, where, result))
        return result;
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
