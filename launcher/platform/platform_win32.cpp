// Win32 side of the platform layer: the ANSI calls the launcher has always
// made, so paths keep their bytes in the ANSI code page. Two mends where
// those calls fail a shipped application: a module path the code page cannot
// hold is taken in its short form (or, without one, marked so that it names
// no file), and a VM library whose own DLLs lie in
// the runtime's folders gets a second load that looks there.
#include "platform.h"

#include <windows.h>

#include "ansi_path_win32.h"
#include "path_separator.h"

namespace {

wchar_t g_wideModulePath[widePathCapacity];

typedef DLL_DIRECTORY_COOKIE(WINAPI* AddDllDirectoryFunction)(PCWSTR);
typedef BOOL(WINAPI* RemoveDllDirectoryFunction)(DLL_DIRECTORY_COOKIE);

// The second load: the library's own folder (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR)
// and the folder above it join the application's and the system's folders,
// where a runtime keeps the DLLs of bin\server\jvm.dll. Nothing else: not
// the current directory, not PATH. Older systems without these calls get no
// second load.
HMODULE loadWithRuntimeFolders(const char* path)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto addDirectory = reinterpret_cast<AddDllDirectoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "AddDllDirectory")));
    auto removeDirectory = reinterpret_cast<RemoveDllDirectoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "RemoveDllDirectory")));
    if (addDirectory == nullptr || removeDirectory == nullptr)
        return nullptr;
    static char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return nullptr;
    static char above[MAX_PATH];
    static wchar_t wideAbove[MAX_PATH];
    DLL_DIRECTORY_COOKIE cookie = nullptr;
    lstrcpyA(above, full);
    if (cutAtLastSeparator(above) && cutAtLastSeparator(above) &&
        MultiByteToWideChar(CP_ACP, 0, above, -1, wideAbove, MAX_PATH) > 0) {
        // "D:" alone is the current folder of drive D, not its root.
        if (above[0] != '\0' && above[lstrlenA(above) - 1] == ':')
            lstrcatW(wideAbove, L"\\");
        cookie = addDirectory(wideAbove);
    }
    HMODULE library = LoadLibraryExA(
        full, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // The folder served this load only; later loads search as before.
    if (cookie != nullptr)
        removeDirectory(cookie);
    return library;
}

}  // namespace

void getModulePath(char* buffer, std::size_t capacity)
{
    GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, static_cast<DWORD>(capacity));
    // Older Windows leaves a path that fills the buffer unterminated.
    buffer[capacity - 1] = '\0';
    // The wide form tells whether those bytes lost characters; only then is
    // the short form taken, when there is one that the buffer and the code
    // page hold. Without one, '?' marks each lost character, so that the
    // path names no file: the best-fit bytes reported would name another
    // folder (C:\Plant for a full-width P), and its configuration and VM
    // would be taken for the launcher's own.
    DWORD length = GetModuleFileNameW(GetModuleHandleA(nullptr), g_wideModulePath,
                                      widePathCapacity);
    if (length == 0 || length >= widePathCapacity)
        return;
    const AnsiPathForm form = chooseAnsiPath(g_wideModulePath, buffer, capacity);
    if (form != AnsiPathForm::longForm && form != AnsiPathForm::shortForm)
        ansiMarkingLoss(g_wideModulePath, buffer, capacity);
}

ExtensionScope extensionScope()
{
    return ExtensionScope::wholePath;
}

bool isLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != FALSE;
}

bool joinsRelativeLibraryPaths()
{
    return true;
}

void changeDirectory(const char* path)
{
    SetCurrentDirectoryA(path);
}

void* loadLibrary(const char* path, bool withRuntimeFolders)
{
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr && withRuntimeFolders)
        library = loadWithRuntimeFolders(path);
    return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void reportToDebugger(const char* text)
{
    OutputDebugStringA(text);
}
