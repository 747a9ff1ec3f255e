/*
 * Builds candidate paths source by source and stops at the first file whose ELF class and machine
 * fit. The helpers share two outputs, where and result: a fitting file sets both and ends the
 * search, while a file of the wrong kind is kept there only if nothing was recorded before it. A
 * helper returns true for a fitting file alone, so searchLibrary returns at once on true and
 * otherwise goes on to the next source with the earlier finding intact. At the end the caller gets
 * the fit, the first misfit, or missing with an empty where.
 */
#include "linux_search_order.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "elf_image.h"

namespace {

constexpr char cachePath[] = "/etc/ld.so.cache";
constexpr char cacheMagic[] = "glibc-ld.so.cache1.1";
// Entries follow the header directly, so entry i is read at 48 + 24 * i: entry 2 lies at byte 96.
constexpr std::size_t cacheHeaderSize = 48;
constexpr std::size_t cacheEntrySize = 24;
// An ELF library of glibc (1 is ELF, 3 libc6) in the low byte, the
// architecture above it.
constexpr std::uint32_t cacheFlagLibc6 = 0x0003;
constexpr std::uint32_t cacheFlagX8664 = 0x0300;
// The entry count comes from the file itself, so the scan is also held to this fixed bound.
constexpr std::uint32_t maxCacheEntries = 1u << 20;

// stat follows links, so a link to a library counts and a dangling one does not. The content is
// left to imageOfMachine.
bool isFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// One folder: true when the search ends there.
bool tryFolder(const PosixSearch& search, const char* folder, std::size_t folderLength,
               const char* origin, const char* name, char* where, PosixResult& result)
{
    char candidate[posixPathCapacity];
    std::size_t used = 0;
    // $ORIGIN and ${ORIGIN} name the folder of the list's own object.
    for (std::size_t i = 0; i < folderLength;) {
        const char* piece = folder + i;
        std::size_t pieceLength = 1;
        std::size_t skip = 1;
        // The remaining length is tested before memcmp because the list runs on past this entry.
        // With origin /opt/app, "$ORIGIN/../lib" becomes /opt/app/../lib; with a null origin the
        // text is copied as it stands.
        if (origin != nullptr && folderLength - i >= 7 && std::memcmp(piece, "$ORIGIN", 7) == 0) {
            piece = origin;
            pieceLength = std::strlen(origin);
            skip = 7;
        } else if (origin != nullptr && folderLength - i >= 9 &&
                   std::memcmp(piece, "${ORIGIN}", 9) == 0) {
            piece = origin;
            pieceLength = std::strlen(origin);
            skip = 9;
        }
        // used stays below the buffer size, so the subtraction cannot wrap. An entry that would
        // overflow is skipped and the caller tries the next one.
        if (pieceLength >= sizeof candidate - used)
            return false;
        std::memcpy(candidate + used, piece, pieceLength);
        used += pieceLength;
        i += skip;
    }
    if (used == 0)
        candidate[used++] = '.';  // an empty entry is the current directory
    std::size_t nameLength = std::strlen(name);
    // Room is needed for the slash, the name and its terminator: after a folder of 4000 bytes a
    // name of 94 bytes fits and one of 95 does not.
    if (used + 1 + nameLength >= sizeof candidate)
        return false;
    candidate[used++] = '/';
    std::memcpy(candidate + used, name, nameLength + 1);
    if (!isFile(candidate))
        return false;
    if (imageOfMachine(candidate, search.is64, search.machine)) {
        std::memcpy(where, candidate, sizeof candidate);
        result = PosixResult::found;
        return true;
    }
    if (result == PosixResult::missing) {
        std::memcpy(where, candidate, sizeof candidate);
        result = PosixResult::otherWidth;
    }
    return false;
}

// Every folder of a list separated by colons (and, in LD_LIBRARY_PATH,
// semicolons).
bool tryList(const PosixSearch& search, const char* list, const char* separators,
             const char* origin, const char* name, char* where, PosixResult& result)
{
    const char* entry = list;
    for (;;) {
        // Empty entries are tried too: "a::b" gives a, the current directory and b.
        std::size_t length = std::strcspn(entry, separators);
        if (tryFolder(search, entry, length, origin, name, where, result))
            return true;
        if (entry[length] == '\0')
            return false;
        entry += length + 1;
    }
}

// The cache's file for name, for this class and machine, when it has one.
bool tryCache(const PosixSearch& search, const char* name, char* where, PosixResult& result)
{
    ByteSource source;
    if (!openFileSource(cachePath, source))
        return false;
    bool ended = false;
    unsigned char header[cacheHeaderSize];
    if (source.read(source, 0, header, sizeof header) &&
        std::memcmp(header, cacheMagic, sizeof cacheMagic - 1) == 0) {
        std::uint32_t entries = le32(header + 20);
        // Only 64-bit x86 (ELF machine 62) asks for a nonzero architecture byte; for every other
        // pair that byte must be zero.
        std::uint32_t wantedArch = search.machine == 62 && search.is64 ? cacheFlagX8664 : 0;
        std::size_t nameLength = std::strlen(name);
        for (std::uint32_t i = 0; i < entries && i < maxCacheEntries && !ended; ++i) {
            unsigned char entry[cacheEntrySize];
            if (!source.read(source, cacheHeaderSize + std::uint64_t{cacheEntrySize} * i, entry,
                             sizeof entry))
                break;
            std::uint32_t flags = le32(entry);
            if ((flags & 0xff) != cacheFlagLibc6 || (flags & 0xff00) != wantedArch)
                continue;
            char key[256];
            // The terminator is compared as well, so a search for libm.so does not match a key
            // libm.so.6. A string that cannot be read skips this entry only, while an unreadable
            // entry ends the scan.
            if (nameLength >= sizeof key || !source.read(source, le32(entry + 4), key, nameLength + 1) ||
                std::memcmp(key, name, nameLength + 1) != 0)
                continue;
            char value[posixPathCapacity];
            // The cache may still list a file that has since been removed, so its existence is
            // tested before it counts.
            if (!readString(source, le32(entry + 8), value, sizeof value) || !isFile(value))
                continue;
            if (imageOfMachine(value, search.is64, search.machine)) {
                std::memcpy(where, value, sizeof value);
                result = PosixResult::found;
                // Ends the loop instead of returning, so that the cache file is closed below.
                ended = true;
            } else if (result == PosixResult::missing) {
                std::memcpy(where, value, sizeof value);
                result = PosixResult::otherWidth;
            }
        }
    }
    closeFileSource(source);
    return ended;
}

}  // namespace

bool imageOfMachine(const char* path, bool is64, std::uint16_t machine)
{
    ByteSource source;
    if (!openFileSource(path, source))
        return false;
    static ElfHeaders headers;
    bool matches = readElfHeaders(source, headers) == ElfRead::ok && headers.is64 == is64 &&
                   headers.machine == machine;
    closeFileSource(source);
    return matches;
}

PosixResult searchLibrary(const PosixSearch& search, const ObjectPaths* object, const char* name,
                          char* where)
{
    where[0] = '\0';
    PosixResult result = PosixResult::missing;
    // The launcher asks with its own lists and its own origin.
    const ObjectPaths& asking = object != nullptr ? *object : search.program;
    if (!asking.hasRunpath) {
        if (asking.hasRpath && tryList(search, asking.rpath, ":", asking.origin, name, where, result))
            return result;
        // For a library's needs the program's list comes second, expanded with the program's
        // folder rather than the library's.
        if (object != nullptr && !search.program.hasRunpath && search.program.hasRpath &&
            tryList(search, search.program.rpath, ":", search.program.origin, name, where, result))
            return result;
    }
    const char* libraryPath = getenv("LD_LIBRARY_PATH");
    if (libraryPath != nullptr && libraryPath[0] != '\0' &&
        tryList(search, libraryPath, ":;", nullptr, name, where, result))
        return result;
    if (asking.hasRunpath &&
        tryList(search, asking.runpath, ":", asking.origin, name, where, result))
        return result;
    if (tryCache(search, name, where, result))
        return result;
    // glibc's system folders on Debian (ld.so --help lists them).
    const char* system = search.is64 ? "/lib/x86_64-linux-gnu:/usr/lib/x86_64-linux-gnu:/lib:/usr/lib"
                                     : "/lib/i386-linux-gnu:/usr/lib/i386-linux-gnu:/lib:/usr/lib";
    // The return value is not needed: where and result already hold the outcome.
    tryList(search, system, ":", nullptr, name, where, result);
    return result;
}
