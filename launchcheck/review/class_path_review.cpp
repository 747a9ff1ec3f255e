/*
 * Follows a class path through the jars' manifests and predicts whether main will stop at a class
 * that cannot be found. reviewClassPath splits the path and hands each piece to add, which records
 * it in g_entries and lets follow read a jar's manifest, which calls add again. If some entry is
 * missing, the main class file is loaded into g_class and its constant pool is searched for a
 * class that no entry holds. The tables are static and shared, so one review runs at a time, and
 * each starts by setting g_count to 0.
 */
#include "class_path_review.h"

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "jar_manifest.h"
#include "platform/check_files.h"
#include "report.h"
#include "warnings.h"

namespace {

constexpr int entryCapacity = 64;
// Class path entries have depth 0 and each manifest step adds one. Jars at depth 8 are still
// recorded, but their own manifests are not read.
constexpr int followDepth = 8;
constexpr std::size_t pathCapacity = 1024;
constexpr std::size_t classCapacity = 256 * 1024;

enum class EntryKind { missing, folder, jar };

struct Entry {
    char path[pathCapacity];
    EntryKind kind;
    // A path reached twice keeps whoever named it first, since add drops the second one.
    int namedBy;  // the jar whose Class-Path names it; -1 for the class path's own
};

Entry g_entries[entryCapacity];
int g_count;
JarManifest g_manifest;
unsigned char g_class[classCapacity];
// Where each constant of the pool starts, by its index.
std::size_t g_constants[65536];

bool known(const char* path)
{
    for (int i = 0; i < g_count; ++i) {
        if (std::strcmp(g_entries[i].path, path) == 0)
            return true;
    }
    return false;
}

// Declared ahead because add and follow call each other.
void add(const char* path, std::size_t length, int namedBy, int depth);

// A jar's manifest Class-Path: blank-separated paths from the jar's folder.
void follow(int jar, int depth)
{
    ByteSource source;
    if (depth >= followDepth || !openFileSource(g_entries[jar].path, source))
        return;
    JarRead read = readJarManifest(source, g_manifest);
    // Closed before the entries are added, so that nested manifests do not keep a chain of files
    // open.
    closeFileSource(source);
    if (read != JarRead::ok || g_manifest.classPath[0] == '\0')
        return;
    // The calls to add below can come back into follow, which overwrites g_manifest, so the list
    // is walked in a copy of its own.
    char list[manifestValueCapacity];
    std::memcpy(list, g_manifest.classPath, sizeof list);
    const char* path = g_entries[jar].path;
    // Length of the jar's folder with its last slash: 4 for lib/app.jar, and 0 for a jar without a
    // folder. An entry dep.jar then becomes lib/dep.jar, 4 + 7 = 11 bytes.
    std::size_t folder = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        if (path[i] == '/' || path[i] == '\\')
            folder = i + 1;
    }
    for (const char* at = list; *at != '\0';) {
        std::size_t length = std::strcspn(at, " ");
        // An entry from the root is a URL path of its own: the runtime
        // resolves it against the jar's URL to itself.
        const std::size_t base = *at == '/' ? 0 : folder;
        if (length > 0 && base + length < pathCapacity) {
            char joined[pathCapacity];
            std::snprintf(joined, sizeof joined, "%.*s%.*s", static_cast<int>(base), path,
                          static_cast<int>(length), at);
            add(joined, base + length, jar, depth + 1);
        }
        at += length;
        while (*at == ' ')
            ++at;
    }
}

// Records one path, given by pointer and length because it may be a piece of a longer string.
// Empty paths, paths that do not fit, duplicates and entries beyond the table's capacity are
// dropped without a message.
void add(const char* path, std::size_t length, int namedBy, int depth)
{
    if (length == 0 || length >= pathCapacity || g_count >= entryCapacity)
        return;
    // The path is written into the next free slot before it is known to be new. known looks only
    // below g_count, so the candidate does not match itself, and a duplicate's slot is simply
    // reused.
    Entry& entry = g_entries[g_count];
    std::memcpy(entry.path, path, length);
    entry.path[length] = '\0';
    if (known(entry.path))
        return;
    const PathKind kind = probePath(entry.path);
    entry.kind = kind == PathKind::folder ? EntryKind::folder
                 : kind == PathKind::file ? EntryKind::jar
                                          : EntryKind::missing;
    entry.namedBy = namedBy;
    // The entry counts before its manifest is followed. Two jars that name each other therefore
    // stop at known instead of recursing. What a jar names also lands ahead of the next class path
    // entry.
    const int index = g_count++;
    if (entry.kind == EntryKind::jar)
        follow(index, depth);
}

// Whether entry holds the file of a class, name in the slashed form plus
// ".class"; bytes, when not null, receive the file (length in size).
bool holds(const Entry& entry, const char* file, unsigned char* bytes, std::size_t& size)
{
    size = 0;
    if (entry.kind == EntryKind::folder) {
        char path[2 * pathCapacity];
        const int length = std::snprintf(path, sizeof path, "%s/%s", entry.path, file);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path ||
            probePath(path) != PathKind::file)
            return false;
        if (bytes == nullptr)
            return true;
        std::FILE* opened = std::fopen(path, "rb");
        if (opened == nullptr)
            return false;
        // At most classCapacity bytes are taken. A longer file is cut, which still serves when its
        // constant pool, near the start of the file, fits.
        size = std::fread(bytes, 1, classCapacity, opened);
        std::fclose(opened);
        return true;
    }
    if (entry.kind != EntryKind::jar)
        return false;
    ByteSource source;
    if (!openFileSource(entry.path, source))
        return false;
    // Without a buffer the jar is only asked whether it has the entry, and size stays 0.
    bool found = bytes != nullptr
                     ? readJarEntry(source, file, bytes, classCapacity, size) == JarRead::ok
                     : jarHoldsEntry(source, file);
    closeFileSource(source);
    return found;
}

bool anyHolds(const char* file)
{
    std::size_t size;
    for (int i = 0; i < g_count; ++i) {
        if (holds(g_entries[i], file, nullptr, size))
            return true;
    }
    return false;
}

// Class files store numbers high byte first: CA FE reads as 0xCAFE.
unsigned u2(const unsigned char* at)
{
    return static_cast<unsigned>(at[0]) << 8 | at[1];
}

// The runtime's own packages, which no class path entry holds.
bool runtimeClass(const char* name, std::size_t length)
{
    static const char* const prefixes[] = {"java/", "javax/", "jdk/", "sun/", "com/sun/", "avian/"};
    for (const char* prefix : prefixes) {
        std::size_t n = std::strlen(prefix);
        if (length >= n && std::memcmp(name, prefix, n) == 0)
            return true;
    }
    return false;
}

// The first class the class file names that no entry holds, into out; false
// when there is none or the file does not read as a class file.
bool firstMissingClass(const unsigned char* bytes, std::size_t size, char* out, std::size_t capacity)
{
    if (size < 10 || u2(bytes) != 0xCAFE || u2(bytes + 2) != 0xBABE)
        return false;
    // The count is one more than the highest index, and index 0 is not used, so both loops run
    // from 1 to count - 1.
    const unsigned count = u2(bytes + 8);
    std::size_t at = 10;
    for (unsigned i = 1; i < count; ++i) {
        if (at >= size)
            return false;
        g_constants[i] = at;
        const unsigned char tag = bytes[at];
        std::size_t length;
        switch (tag) {
        // Text is a tag byte, a two-byte length and the bytes: app/Main takes 3 + 8 = 11. The size
        // test keeps the length field itself inside the file.
        case 1: if (at + 3 > size) return false; length = 3 + u2(bytes + at + 1); break;
        case 7: case 8: case 16: case 19: case 20: length = 3; break;
        case 15: length = 4; break;
        case 3: case 4: case 9: case 10: case 11: case 12: case 17: case 18: length = 5; break;
        // Long and double constants take up two indexes, hence the extra step of i.
        case 5: case 6: length = 9; ++i; break;
        default: return false;
        }
        at += length;
    }
    // The last constant may claim more bytes than were read. Past this test the constants measured
    // above lie inside the buffer, and the second pass reads them without further bounds checks.
    if (at > size)
        return false;
    for (unsigned i = 1; i < count; ++i) {
        const std::size_t constant = g_constants[i];
        if (bytes[constant] != 7)
            continue;
        const unsigned nameIndex = u2(bytes + constant + 1);
        if (nameIndex == 0 || nameIndex >= count || bytes[g_constants[nameIndex]] != 1)
            continue;
        const unsigned char* name = bytes + g_constants[nameIndex] + 3;
        const std::size_t length = u2(bytes + g_constants[nameIndex] + 1);
        // Array types and the runtime's own classes are not looked for. The 7 is ".class" with its
        // closing NUL, which the copy below writes as well.
        if (length == 0 || name[0] == '[' || runtimeClass(reinterpret_cast<const char*>(name), length) ||
            length + 7 > capacity)
            continue;
        std::memcpy(out, name, length);
        std::memcpy(out + length, ".class", 7);
        if (!anyHolds(out)) {
            // Cuts .class off again, so the caller gets app/Util and not app/Util.class.
            out[length] = '\0';
            return true;
        }
    }
    return false;
}

void dotted(char* name)
{
    for (char* c = name; *c != '\0'; ++c) {
        if (*c == '/')
            *c = '.';
    }
}

}  // namespace

void reviewClassPath(const char* classPath, char separator, const char* mainClass,
                     ClassPathVerdict& verdict)
{
    verdict = {};
    g_count = 0;
    // With ; as separator, a.jar;b.jar gives two pieces of 5 bytes. The last piece has no
    // separator after it and ends the loop.
    for (const char* at = classPath;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        add(at, length, -1, 0);
        if (end == nullptr)
            break;
        at = end + 1;
    }
    int missing = 0;
    while (missing < g_count && g_entries[missing].kind != EntryKind::missing)
        ++missing;
    // With no entry missing, nothing is printed and the verdict stays cleared, even if main names
    // a class that no entry holds.
    if (missing == g_count)
        return;
    reportHeading("Class path as the VM follows it");
    // The class path's own entry first: the one the user wrote.
    for (int i = missing; i < g_count; ++i) {
        if (g_entries[i].kind == EntryKind::missing && g_entries[i].namedBy < 0) {
            // From here missing only decides which path the verdict names. If the class path
            // itself has no missing entry, it stays at the first one named by a manifest.
            missing = i;
            break;
        }
    }
    for (int i = 0; i < g_count; ++i) {
        if (g_entries[i].kind != EntryKind::missing)
            continue;
        if (g_entries[i].namedBy < 0)
            continue;  // the option review warns of the class path's own
        char shown[160], by[160], warning[warningCapacity];
        escapeInto(g_entries[i].path, std::strlen(g_entries[i].path), shown, sizeof shown);
        const char* jar = g_entries[g_entries[i].namedBy].path;
        escapeInto(jar, std::strlen(jar), by, sizeof by);
        std::snprintf(warning, sizeof warning,
                      "%s, which the manifest Class-Path of %s names, does not exist: the VM "
                      "follows that Class-Path, so main ends with NoClassDefFoundError at a class "
                      "it needs from it",
                      shown, by);
        reportWarning(warning);
    }
    char file[1024];
    if (!classFileName(mainClass, file, sizeof file))
        return;
    std::size_t size = 0;
    int holder = 0;
    // Stops at the first entry that has the main class, in class path order, leaving its bytes in
    // g_class and their length in size.
    while (holder < g_count && !holds(g_entries[holder], file, g_class, size))
        ++holder;
    char name[1024];
    // The holder test comes first: without a holder g_class has no main class to examine.
    if (holder == g_count || !firstMissingClass(g_class, size, name, sizeof name))
        return;
    dotted(name);
    char shown[200], jar[200];
    // The name comes out of a class file and may hold any bytes, so it is escaped before it goes
    // into the report and the verdict.
    escapeInto(name, std::strlen(name), shown, sizeof shown);
    escapeInto(g_entries[missing].path, std::strlen(g_entries[missing].path), jar, sizeof jar);
    reportFact("a class main names", shown);
    reportNote("  (no entry of the class path holds it, and a jar of it is missing: main ends");
    reportNote("  with NoClassDefFoundError when it reaches it)");
    verdict.mainFails = true;
    std::snprintf(verdict.why, sizeof verdict.why,
                  "%s names %s, which no entry of the class path holds (%s does not exist): main "
                  "ends with NoClassDefFoundError when it reaches it",
                  mainClass, shown, jar);
}
