// Win32 side of the platform layer: exactly the ANSI calls the launcher
// has always made, so paths keep their bytes in the ANSI code page.
#include "platform.h"

#include <windows.h>

void getModulePath(char* buffer, std::size_t capacity)
{
    GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, static_cast<DWORD>(capacity));
    // Older Windows leaves a path that fills the buffer unterminated.
    buffer[capacity - 1] = '\0';
}

ExtensionScope extensionScope()
{
    return ExtensionScope::wholePath;
}

void changeDirectory(const char* path)
{
    SetCurrentDirectoryA(path);
}

void* loadLibrary(const char* path)
{
    return reinterpret_cast<void*>(LoadLibraryA(path));
}

void* findSymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
