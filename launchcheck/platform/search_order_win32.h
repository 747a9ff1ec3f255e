// The Windows loader's search for a library named without a path, as it
// runs for the VM library's imports when the launcher calls LoadLibraryA
// with a path: the application's folder (the launcher's), the system
// folder, the 16-bit system folder, the Windows folder, the current
// directory (the launcher's folder again: it changes there first) and the
// folders of PATH. API-set names (api-ms-win-*, ext-ms-*) are resolved by
// the loader itself. The search ends at the first file of the name: one of
// another width, or no image at all, stops the load there (as Wine's loader
// does; glibc passes such files over, the Windows loader is not relied on).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t searchPathCapacity = 260;  // MAX_PATH: the ANSI calls' limit

struct WindowsSearch {
    std::uint16_t machine;  // the launcher's: a candidate must match it
    bool is64;
    char applicationFolder[searchPathCapacity];
    char systemFolder[searchPathCapacity];
    char system16Folder[searchPathCapacity];
    char windowsFolder[searchPathCapacity];
    bool systemFolderKnown;
};

// The folders for a launcher of this machine in launcherFolder. A 32-bit
// launcher's system folder is SysWOW64 when the check is 64-bit; a 64-bit
// launcher's is seen through Sysnative when the check is 32-bit.
void prepareSearch(const char* launcherFolder, std::uint16_t machine, bool is64,
                   WindowsSearch& search);

enum class SearchResult {
    apiSet,     // resolved by the loader, no file
    found,      // where holds the file
    unusable,   // the first file of the name is of another width or no image
    missing,
};

// Searches for name; where (searchPathCapacity bytes) receives the file.
SearchResult searchLibrary(const WindowsSearch& search, const char* name, char* where);

// Whether the file at path is a PE image of the search's machine; false
// also when it cannot be read.
bool imageOfMachine(const char* path, std::uint16_t machine);
