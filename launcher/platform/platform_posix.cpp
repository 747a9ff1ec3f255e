// Linux side of the platform layer. The executable's path comes from the
// kernel's record of it, which does not depend on how the program was started.
#include "platform.h"

#include <dlfcn.h>
#include <unistd.h>

void getModulePath(char* buffer, std::size_t capacity)
{
    // readlink does not terminate; the caller's zeroed buffer and the
    // capacity - 1 limit keep the last byte a NUL, as on Windows.
    if (readlink("/proc/self/exe", buffer, capacity - 1) < 0)
        buffer[0] = '\0';
    buffer[capacity - 1] = '\0';
}

ExtensionScope extensionScope()
{
    return ExtensionScope::fileName;
}

bool isLeadByte(unsigned char)
{
    return false;
}

bool joinsRelativeLibraryPaths()
{
    return false;
}

void changeDirectory(const char* path)
{
    if (chdir(path) != 0) {
        // A refused change goes unnoticed: the launch goes on where it started.
    }
}

void* loadLibrary(const char* path, bool)
{
    // An empty name would hand back the launcher itself, which is not a VM.
    if (path[0] == '\0')
        return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_GLOBAL);
}

void* findSymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

void reportToDebugger(const char*)
{
}
