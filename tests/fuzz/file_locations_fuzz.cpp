// Module path -> working directory and configuration path. The input, up to
// its first NUL, is the module path; beyond 511 bytes only the first 511
// count, and a 511-byte buffer without any NUL must give the same results.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_locations.h"
#include "fuzz_check.h"
#include "launch_settings.h"

namespace {

constexpr char suffix[] = ".properties";
constexpr std::size_t suffixLength = sizeof suffix - 1;

using PathBuffer = char[pathBufferCapacity];

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Code page 932's lead bytes, whose second bytes may be 5C.
bool shiftJisLeadBytes(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The last separator at position 1 or later ends the directory.
std::string referenceDirectory(const std::string& path)
{
    for (std::size_t i = path.size(); i-- > 1;)
        if (isSeparator(path[i]))
            return path.substr(0, i);
    return path;
}

// Where the file name begins: past the last separator, or 0.
std::size_t referenceFileNameStart(const std::string& path)
{
    std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Cut at the last full stop at position 1 or later (with the file name
// scope: at least one byte into the file name), two bytes more when an
// underscore stands two before it.
std::string referenceConfigPath(const std::string& path, ExtensionScope scope)
{
    std::size_t first = scope == ExtensionScope::fileName ? referenceFileNameStart(path) + 1 : 1;
    std::size_t stop = path.rfind('.');
    if (stop == std::string::npos || stop < first)
        return path + suffix;
    std::size_t cut = stop >= 2 && path[stop - 2] == '_' ? stop - 2 : stop;
    return path.substr(0, cut) + suffix;
}

// Results in heap buffers of exactly the path buffer's size.
void derive(const char* modulePath, ExtensionScope scope, std::string& directory,
            std::string& configPath, LeadByteTest isLead = isLeadByte)
{
    std::vector<char> out(pathBufferCapacity, 'X');
    PathBuffer& buffer = *reinterpret_cast<PathBuffer*>(out.data());
    deriveWorkingDirectory(modulePath, buffer, isLead);
    std::size_t length = strnlen(buffer, pathBufferCapacity);
    FUZZ_CHECK(length < pathBufferCapacity);
    directory.assign(buffer, length);

    std::memset(out.data(), 'X', out.size());
    deriveConfigPath(modulePath, scope, buffer, isLead);
    length = strnlen(buffer, pathBufferCapacity);
    FUZZ_CHECK(length < pathBufferCapacity);
    configPath.assign(buffer, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* input = reinterpret_cast<const char*>(data);
    const std::size_t length = strnlen(input, size);
    std::vector<char> terminated(input, input + length);
    terminated.push_back('\0');

    const std::string modulePath(input, length < modulePathCapacity ? length : modulePathCapacity - 1);
    for (ExtensionScope scope : {ExtensionScope::wholePath, ExtensionScope::fileName}) {
        std::string directory;
        std::string configPath;
        derive(terminated.data(), scope, directory, configPath);
        FUZZ_CHECK(directory == referenceDirectory(modulePath));
        FUZZ_CHECK(configPath == referenceConfigPath(modulePath, scope));

        // Both are byte prefixes of the module path, the directory cut at a
        // separator, and the configuration path always ends in the suffix.
        FUZZ_CHECK(directory.size() <= modulePath.size());
        FUZZ_CHECK(modulePath.compare(0, directory.size(), directory) == 0);
        FUZZ_CHECK(directory.size() == modulePath.size() || isSeparator(modulePath[directory.size()]));
        FUZZ_CHECK(configPath.size() >= suffixLength);
        FUZZ_CHECK(configPath.size() <= modulePath.size() + suffixLength);
        FUZZ_CHECK(configPath.compare(configPath.size() - suffixLength, suffixLength, suffix) == 0);
        const std::size_t stem = configPath.size() - suffixLength;
        FUZZ_CHECK(modulePath.compare(0, stem, configPath, 0, stem) == 0);
        // In the file name scope, nothing of the folder part is ever cut.
        if (scope == ExtensionScope::fileName)
            FUZZ_CHECK(stem >= referenceFileNameStart(modulePath));

        // A full module path buffer without a NUL is read no further than 511 bytes.
        if (length >= modulePathCapacity - 1) {
            std::vector<char> unterminated(input, input + modulePathCapacity - 1);
            std::string directoryAgain;
            std::string configPathAgain;
            derive(unterminated.data(), scope, directoryAgain, configPathAgain);
            FUZZ_CHECK(directoryAgain == directory);
            FUZZ_CHECK(configPathAgain == configPath);
        }
    }

    // With lead bytes: still prefixes within bounds, and no cut falls on a
    // trail byte.
    std::string directory;
    std::string configPath;
    derive(terminated.data(), ExtensionScope::wholePath, directory, configPath, shiftJisLeadBytes);
    FUZZ_CHECK(directory.size() <= modulePath.size());
    FUZZ_CHECK(modulePath.compare(0, directory.size(), directory) == 0);
    if (directory.size() < modulePath.size()) {
        FUZZ_CHECK(isSeparator(modulePath[directory.size()]));
        FUZZ_CHECK(!isTrailByte(modulePath.c_str(), directory.size(), shiftJisLeadBytes));
    }
    const std::size_t stem = configPath.size() - suffixLength;
    FUZZ_CHECK(configPath.size() >= suffixLength && stem <= modulePath.size());
    FUZZ_CHECK(modulePath.compare(0, stem, configPath, 0, stem) == 0);
    FUZZ_CHECK(stem == modulePath.size() || !isTrailByte(modulePath.c_str(), stem, shiftJisLeadBytes));

    // The launcher's own form takes its platform's scope.
    std::vector<char> out(pathBufferCapacity, 'X');
    deriveConfigPath(terminated.data(), *reinterpret_cast<PathBuffer*>(out.data()));
    FUZZ_CHECK(std::string(out.data()) == referenceConfigPath(modulePath, extensionScope()));
    return 0;
}
