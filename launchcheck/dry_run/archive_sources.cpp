/*
 * Takes apart the texts that tie a class-data archive to its jars: the option's value, the lines
 * of the class-loading log, the source URLs in them and the lines of the record beside the
 * archive. The functions work on text the caller hands in and write to the caller's buffers; only
 * fileDigest opens a file. A log line goes through readClassLoadLine first, and the source it
 * yields then suits sourceIsArchive and jarOfSource.
 */
#include "archive_sources.h"

#include <cstdio>
#include <cstring>

#include "check_files.h"
#include "sha256.h"

namespace {

const char g_tags[] = "[class,load] ";
const char g_sourceMark[] = " source: ";

// Needs a capacity of at least 1, as capacity - 1 would wrap round at 0.
void cut(char* out, std::size_t capacity, const char* text, std::size_t length)
{
    std::size_t kept = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// With ':' as separator, "base.jsa:app.jsa" gives "app.jsa", and "base.jsa:" gives an empty text,
// which the caller has to check for.
void archiveTop(const char* value, char* out, std::size_t capacity)
{
    const char* separator = std::strchr(value, classPathSeparator());
    std::snprintf(out, capacity, "%s", separator != nullptr ? separator + 1 : value);
}

bool sourcesPath(const char* archive, char* out, std::size_t capacity)
{
    int written = std::snprintf(out, capacity, "%s.jars", archive);
    // An empty archive name would otherwise pass as the file ".jars".
    return archive[0] != '\0' && written > 0 && static_cast<std::size_t>(written) < capacity;
}

bool readClassLoadLine(const char* line, std::size_t length, char* name, std::size_t nameCapacity,
                       char* source, std::size_t sourceCapacity)
{
    const std::size_t tags = sizeof g_tags - 1;
    if (length <= tags || std::memcmp(line, g_tags, tags) != 0)
        return false;
    const char* start = line + tags;
    const char* end = line + length;
    // Its other lines ("opened: JAR", a class without a source) are taken too.
    name[0] = '\0';
    source[0] = '\0';
    const std::size_t mark = sizeof g_sourceMark - 1;
    // The search stays within length, so the line needs no terminator. "[class,load] app.Main
    // source: file:/x.jar" gives "app.Main" and "file:/x.jar".
    for (const char* at = start; at + mark <= end; ++at) {
        if (std::memcmp(at, g_sourceMark, mark) == 0) {
            cut(name, nameCapacity, start, static_cast<std::size_t>(at - start));
            cut(source, sourceCapacity, at + mark, static_cast<std::size_t>(end - at - mark));
            return true;
        }
    }
    return true;
}

bool sourceIsArchive(const char* source)
{
    return std::strncmp(source, "shared objects file", 19) == 0;
}

bool jarOfSource(const char* source, char* out, std::size_t capacity)
{
    const char* url = source;
    if (std::strncmp(url, "jar:", 4) == 0)
        url += 4;
    if (std::strncmp(url, "file:", 5) != 0)
        return false;
    url += 5;
    // jar:file:/x.jar!/ names the jar before its "!/".
    const char* end = std::strstr(url, "!/");
    if (end == nullptr)
        end = url + std::strlen(url);
    std::size_t used = 0;
    for (const char* c = url; c < end; ++c) {
        char byte = *c;
        // Both digits must lie before end; "%20" becomes 2 * 16 + 0 = 32, a blank. A '%' without
        // two hex digits after it is copied as it is.
        if (byte == '%' && end - c >= 3 && hexValue(c[1]) >= 0 && hexValue(c[2]) >= 0) {
            byte = static_cast<char>(hexValue(c[1]) * 16 + hexValue(c[2]));
            c += 2;
        }
        if (used + 1 >= capacity)
            return false;
        out[used++] = byte;
    }
    // The shift for a drive letter moves used bytes from out + 1, which takes the terminator
    // along: "/C:/x" has used = 5 and becomes "C:/x".
    out[used] = '\0';
    // file:/C:/x on Windows names C:/x.
    if (used > 2 && out[0] == '/' && out[2] == ':')
        std::memmove(out, out + 1, used);
    return used > 0;
}

// The shared static buffer means two calls must not run at once. After a read error hex is filled
// all the same, so only the result tells whether the digest counts.
bool fileDigest(const char* path, char (&hex)[digestTextCapacity])
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    Sha256 hash;
    sha256Start(hash);
    static unsigned char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        sha256Add(hash, buffer, got);
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    unsigned char digest[sha256Size];
    sha256Finish(hash, digest);
    // Each step writes two digits and a terminator that the next step overwrites; the last
    // terminator lands at hex[64].
    for (std::size_t i = 0; i < sha256Size; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return read;
}

// A record is told by the first blank standing after exactly 64 characters; whether these are hex
// digits is not checked. The class name ends at the second blank, and the path is all the rest,
// blanks included.
bool readSourceLine(const char* line, ArchiveSource& out)
{
    const char* classStart = std::strchr(line, ' ');
    if (classStart == nullptr || classStart - line != 64)
        return false;
    ++classStart;
    const char* pathStart = std::strchr(classStart, ' ');
    if (pathStart == nullptr || pathStart == classStart || pathStart[1] == '\0')
        return false;
    cut(out.digest, sizeof out.digest, line, 64);
    cut(out.className, sizeof out.className, classStart,
        static_cast<std::size_t>(pathStart - classStart));
    cut(out.path, sizeof out.path, pathStart + 1, std::strlen(pathStart + 1));
    return true;
}
