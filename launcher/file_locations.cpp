// Launch files: working directory and configuration path, both cut from the
// executable's own path so that a launch never depends on where it started.
#include "file_locations.h"

#include <cstdio>
#include <cstring>

#include "messages.h"
#include "path_separator.h"
#include "platform/platform.h"

namespace {

constexpr char configSuffix[] = ".properties";

// Copies the module path, never more than the module path buffer can hold,
// and returns its length.
std::size_t copyModulePath(const char* modulePath, char (&out)[pathBufferCapacity])
{
    std::size_t length = strnlen(modulePath, modulePathCapacity - 1);
    std::memcpy(out, modulePath, length);
    out[length] = '\0';
    return length;
}

// Where the file name begins: just past the last separator, wherever it
// stands; 0 when there is none.
std::size_t fileNameStart(const char* path, std::size_t length, LeadByteTest isLead)
{
    const std::size_t at = lastSeparator(path, length, 0, isLead);
    return at == noSeparator ? 0 : at + 1;
}

}  // namespace

void deriveWorkingDirectory(const char* modulePath, char (&out)[pathBufferCapacity],
                            LeadByteTest isLead)
{
    std::size_t length = copyModulePath(modulePath, out);
    // Position 0 is never taken: a path like "\app" keeps its only separator.
    const std::size_t at = lastSeparator(out, length, 1, isLead);
    if (at != noSeparator)
        out[at] = '\0';
}

void deriveConfigPath(const char* modulePath, ExtensionScope scope,
                      char (&out)[pathBufferCapacity], LeadByteTest isLead)
{
    std::size_t length = copyModulePath(modulePath, out);
    // The whole path's first byte is never taken, nor, in file name scope,
    // the file name's: a leading full stop marks a hidden file, not an ending.
    std::size_t first = 1;
    if (scope == ExtensionScope::fileName)
        first = fileNameStart(out, length, isLead) + 1;
    for (std::size_t i = length; i-- > first;) {
        if (out[i] == '.' && !isTrailByte(out, i, isLead)) {
            out[i] = '\0';
            length = i;
            // viewer_c.exe and viewer.exe share viewer.properties; an
            // underscore that ends a double-byte character is no underscore.
            if (i >= 2 && out[i - 2] == '_' && !isTrailByte(out, i - 2, isLead))
                length = i - 2;
            break;
        }
    }
    static_assert(modulePathCapacity - 1 + sizeof configSuffix <= pathBufferCapacity,
                  "the longest module path and the suffix fit the path buffer");
    std::memcpy(out + length, configSuffix, sizeof configSuffix);
}

void deriveConfigPath(const char* modulePath, char (&out)[pathBufferCapacity])
{
    deriveConfigPath(modulePath, extensionScope(), out);
}

void locateLaunchFiles(const char* modulePath)
{
    deriveWorkingDirectory(modulePath, g_pathBuffer);
    changeDirectory(g_pathBuffer);
    std::printf(msg::currentDirectory, g_pathBuffer);
    // Keeps the launcher's lines in order with what the VM writes directly.
    std::fflush(stdout);
    deriveConfigPath(modulePath, g_pathBuffer);
}
