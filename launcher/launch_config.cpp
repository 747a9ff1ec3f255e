#include "launch_config.h"

#include <cstdio>
#include <cstring>

#include "launch_settings.h"
#include "text_mode.h"

namespace {

bool g_savedAsUtf16;

const char* findBytes(const char* text, std::size_t length, const char* key, std::size_t keyLength)
{
    if (keyLength == 0 || keyLength > length)
        return keyLength == 0 ? text : nullptr;
    const char* last = text + (length - keyLength);
    for (const char* at = text; at <= last;) {
        at = static_cast<const char*>(
            std::memchr(at, key[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr)
            return nullptr;
        // The last byte first: most candidates fail there without a call.
        if (at[keyLength - 1] == key[keyLength - 1] &&
            std::memcmp(at + 1, key + 1, keyLength - 1) == 0)
            return at;
        ++at;
    }
    return nullptr;
}

std::size_t lineLength(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

}  // namespace

bool findKeyValue(const char* text, std::size_t length, const char* key, char* field,
                  std::size_t capacity)
{
    std::size_t keyLength = std::strlen(key);
    const char* at = findBytes(text, length, key, keyLength);
    if (at == nullptr)
        return false;
    // The byte right after the key is the separator, whatever it is.
    std::size_t start = static_cast<std::size_t>(at - text) + keyLength + 1;
    if (start > length)
        start = length;
    std::size_t valueLength = lineLength(text + start, length - start);
    // A cut value would launch something other than what was configured.
    if (valueLength >= capacity)
        return false;
    std::memcpy(field, text + start, valueLength);
    field[valueLength] = '\0';
    return true;
}

StepStatus fillLaunchSettings(const char* text, std::size_t length)
{
    using namespace LaunchSettings;
    if (!findKeyValue(text, length, "java_jvmpath", java_jvmpath, sizeof java_jvmpath))
        return stepFailed;
    if (!findKeyValue(text, length, "java_options", java_options, sizeof java_options))
        return stepFailed;
    if (!findKeyValue(text, length, "java_mainclass", java_mainclass, sizeof java_mainclass))
        return stepFailed;
    return stepOk;
}

StepStatus loadJvmArguments()
{
    char text[configTextCapacity];
    std::memset(text, 0, sizeof text);
    std::FILE* file = std::fopen(g_pathBuffer, "rb");
    if (file == nullptr)
        return stepFileNotOpened;
    std::size_t delivered = readTextMode(file, text, sizeof text);
    // The text ends at its first NUL byte, or at the end of the area.
    std::size_t length = strnlen(text, delivered);
    g_savedAsUtf16 = length < delivered && textLooksUtf16(text, delivered);
    StepStatus status = fillLaunchSettings(text, length);
    std::fclose(file);
    return status;
}

bool textLooksUtf16(const char* bytes, std::size_t delivered)
{
    const std::size_t sample = delivered < 64 ? delivered : 64;
    std::size_t nuls = 0;
    for (std::size_t i = 0; i < sample; ++i)
        nuls += bytes[i] == '\0';
    const bool bom = delivered >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                        (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    return bom || nuls * 3 >= sample;
}

bool configurationSavedAsUtf16()
{
    return g_savedAsUtf16;
}
