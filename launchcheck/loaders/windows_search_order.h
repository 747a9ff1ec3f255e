// The Windows loader's search for a library named without a path, as it
// runs for the VM library's imports when the launcher calls LoadLibraryA
// with a path: the application's folder (the launcher's), the system
// folder, the 16-bit system folder, the Windows folder, the current
// directory (the launcher's folder again: it changes there first) and the
// folders of PATH. API-set names (api-ms-win-*, ext-ms-*) are resolved by
// the loader itself. On a system that runs both widths the loader passes a
// file of the other width over and searches on; on a 32-bit-only system,
// which knows no 64-bit image, the first file of the name ends the search
// (both as Wine's loader behaves). A file that is no image stops it anywhere.
//
// Before any folder, as the loader's documentation orders it: a module the
// process has loaded already by that name is used again, and a known DLL
// (listed in the registry, with the libraries those need) is the system
// folder's copy. Wine's loader keeps no such list, so the tests there cannot
// confirm this part; on Wine the registry lists none and the order reduces
// to the folders.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t searchPathCapacity = 260;  // MAX_PATH: the ANSI calls' limit

constexpr int maxKnownDlls = 128;
constexpr int maxLoadedModules = 32;
constexpr std::size_t moduleNameCapacity = 64;

struct KnownDlls {
    int count;
    char names[maxKnownDlls][moduleNameCapacity];
};

struct LoadedModules {
    int count;
    char names[maxLoadedModules][moduleNameCapacity];
    char files[maxLoadedModules][searchPathCapacity];
};

struct WindowsSearch {
    std::uint16_t machine;  // the launcher's: a candidate must match it
    bool is64;
    char applicationFolder[searchPathCapacity];
    char systemFolder[searchPathCapacity];
    char system16Folder[searchPathCapacity];
    char windowsFolder[searchPathCapacity];
    bool systemFolderKnown;
    bool passesOverOtherWidth;  // the system runs both widths
    KnownDlls known;
    LoadedModules loaded;
};

// The folders for a launcher of this machine in launcherFolder. A 32-bit
// launcher's system folder is SysWOW64 when the check is 64-bit; a 64-bit
// launcher's is seen through Sysnative when the check is 32-bit. The known
// DLLs are read from the registry; no module is loaded yet.
void prepareSearch(const char* launcherFolder, std::uint16_t machine, bool is64,
                   WindowsSearch& search);

// The key Windows builds its known DLLs from, below HKEY_LOCAL_MACHINE.
constexpr char knownDllsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs";

// The DLL names listed as values of the key (a folder, as in DllDirectory,
// is no name), then the libraries those import from the system folder, and
// theirs: the loader maps them all at start. False when the key cannot be
// read; known is empty then.
bool readKnownDlls(void* rootKey, const char* keyPath, const char* systemFolder, KnownDlls& known);

// Records a module the process has loaded before the VM library, with the
// file it came from.
void addLoadedModule(WindowsSearch& search, const char* name, const char* file);

enum class SearchResult {
    apiSet,     // resolved by the loader, no file
    loaded,     // where holds the module of that name the process has loaded
    known,      // where holds the system folder's copy of a known DLL
    found,      // where holds the file
    unusable,   // where holds the file that stops the load: no image, or of
                // another width (on a 64-bit system: the first of several
                // files of that name, none of which fits)
    missing,
};

// Searches for name; where (searchPathCapacity bytes) receives the file.
SearchResult searchLibrary(const WindowsSearch& search, const char* name, char* where);

// The search of the launcher's second load of the VM library
// (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS, the
// folder above added by AddDllDirectory): the VM's folder, the
// application's, the folder above the VM's, the system folder. Not the
// Windows folder, the current directory or PATH.
SearchResult searchRuntimeFolders(const WindowsSearch& search, const char* vmFolder,
                                  const char* aboveFolder, const char* name, char* where);

// Whether this system offers that second load (AddDllDirectory).
bool runtimeFolderSearchAvailable();

// Whether the file at path is a PE image of the search's machine; false
// also when it cannot be read.
bool imageOfMachine(const char* path, std::uint16_t machine);
