// Configuration file bytes -> text-mode translation -> LaunchSettings.
//
// Input: byte 0 picks the text area's size (the real 40960 bytes, or a small
// one so that a full area is reached with short inputs), bytes 1 and 2 shape
// the read sizes, the rest is the file. The translation is checked against a
// plain reference for every way of cutting the file into reads, then the
// three look-ups against a naive search.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "launch_config.h"
#include "launch_settings.h"
#include "text_mode.h"

namespace {

// CR LF becomes LF, a lone CR stays, Ctrl-Z ends the file; then the area cuts.
void referenceTranslation(const unsigned char* file, std::size_t size, std::size_t area,
                          std::string& text)
{
    const void* stop = std::memchr(file, 0x1A, size);
    if (stop != nullptr)
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - file);
    text.clear();
    for (std::size_t i = 0; i < size; ++i) {
        if (file[i] == '\r' && i + 1 < size && file[i + 1] == '\n') {
            text += '\n';
            ++i;
        } else {
            text += static_cast<char>(file[i]);
        }
    }
    if (text.size() > area)
        text.resize(area);
}

struct Lookup {
    bool found;
    std::size_t start;
    std::size_t length;
};

// First occurrence, one separator byte skipped, value up to CR, LF or the end.
Lookup referenceLookup(const std::string& text, const char* key)
{
    std::size_t keyLength = std::strlen(key);
    for (std::size_t i = 0; i + keyLength <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < keyLength && text[i + k] == key[k])
            ++k;
        if (k < keyLength)
            continue;
        std::size_t start = i + keyLength + 1;
        if (start > text.size())
            start = text.size();
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        return {true, start, end - start};
    }
    return {false, 0, 0};
}

// Feeds the file to the translation in reads whose sizes come from the input,
// the way the reader does: the area's remaining room each time, and a CR held
// back at the end of one read decided by the next or by the end of the file.
std::size_t translateInReads(const unsigned char* file, std::size_t size, char* area,
                             std::size_t capacity, unsigned maxRead, std::uint32_t seed)
{
    std::size_t used = 0;
    std::size_t at = 0;
    bool carriageReturnPending = false;
    bool ended = false;
    while (used < capacity && !ended) {
        if (at == size) {
            if (carriageReturnPending)
                area[used++] = '\r';
            break;
        }
        seed = seed * 1103515245u + 12345u;
        std::size_t read = 1 + (seed >> 16) % maxRead;
        if (read > size - at)
            read = size - at;
        std::size_t room = capacity - used;
        std::size_t written =
            translateTextMode(file + at, read, area + used, room, carriageReturnPending, ended);
        FUZZ_CHECK(written <= room);
        FUZZ_CHECK(written <= read + 1);
        used += written;
        at += read;
    }
    return used;
}

struct Field {
    const char* key;
    char* buffer;
    std::size_t capacity;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t capacity =
        data[0] < 0x80 ? configTextCapacity : 1 + static_cast<std::size_t>(data[0] - 0x80) * 64;
    const unsigned maxRead = 1u + data[1];
    const std::uint32_t seed = data[2];
    const unsigned char* file = data + 3;
    const std::size_t fileSize = size - 3;

    // Reused between runs: allocations would cost more than the checks.
    static std::string expected;
    static std::string text;
    referenceTranslation(file, fileSize, capacity, expected);

    // Exactly sized areas: a write past the end is an ASan report. Nothing
    // behind the delivered bytes is read, so the areas are not zero-filled.
    std::unique_ptr<char[]> area(new char[capacity]);
    std::size_t delivered = translateInReads(file, fileSize, area.get(), capacity, maxRead, seed);
    FUZZ_CHECK(delivered == expected.size());
    FUZZ_CHECK(std::memcmp(area.get(), expected.data(), delivered) == 0);

    // The reader itself, over the file as a stream.
    if (fileSize > 0) {
        std::unique_ptr<char[]> readArea(new char[capacity]);
        std::FILE* stream = fmemopen(const_cast<unsigned char*>(file), fileSize, "rb");
        FUZZ_CHECK(stream != nullptr);
        std::size_t read = readTextMode(stream, readArea.get(), capacity);
        std::fclose(stream);
        FUZZ_CHECK(read == expected.size());
        FUZZ_CHECK(std::memcmp(readArea.get(), expected.data(), read) == 0);
    }

    // The text ends at its first NUL, as the loader sees it.
    const std::size_t length = strnlen(area.get(), delivered);
    text.assign(area.get(), length);

    Field fields[] = {
        {"java_jvmpath", LaunchSettings::java_jvmpath, sizeof LaunchSettings::java_jvmpath},
        {"java_options", LaunchSettings::java_options, sizeof LaunchSettings::java_options},
        {"java_mainclass", LaunchSettings::java_mainclass, sizeof LaunchSettings::java_mainclass},
    };
    // A field that is not stored must keep every byte it had.
    char before[3][LaunchSettings::optionsCapacity];
    for (int f = 0; f < 3; ++f) {
        std::memset(fields[f].buffer, 'U', fields[f].capacity - 1);
        fields[f].buffer[fields[f].capacity - 1] = '\0';
        std::memcpy(before[f], fields[f].buffer, fields[f].capacity);
    }

    StepStatus status = fillLaunchSettings(area.get(), length);

    bool allStored = true;
    for (int f = 0; f < 3; ++f) {
        const Field& field = fields[f];
        if (!allStored) {
            FUZZ_CHECK(std::memcmp(field.buffer, before[f], field.capacity) == 0);
            continue;
        }
        Lookup lookup = referenceLookup(text, field.key);
        if (!lookup.found || lookup.length > field.capacity - 1) {
            // Missing or too long: left as it was, and the look-ups end here.
            FUZZ_CHECK(std::memcmp(field.buffer, before[f], field.capacity) == 0);
            allStored = false;
            continue;
        }
        std::size_t stored = strnlen(field.buffer, field.capacity);
        FUZZ_CHECK(stored < field.capacity);
        FUZZ_CHECK(stored == lookup.length);
        FUZZ_CHECK(std::memcmp(field.buffer, text.data() + lookup.start, stored) == 0);
        FUZZ_CHECK(std::memchr(field.buffer, '\r', stored) == nullptr);
        FUZZ_CHECK(std::memchr(field.buffer, '\n', stored) == nullptr);
    }
    FUZZ_CHECK((status == stepOk) == allStored);
    if (status == stepOk) {
        for (const Field& field : fields)
            FUZZ_CHECK(memmem(text.data(), text.size(), field.key, std::strlen(field.key)) !=
                       nullptr);
    } else {
        FUZZ_CHECK(status == stepFailed);
    }
    return 0;
}
