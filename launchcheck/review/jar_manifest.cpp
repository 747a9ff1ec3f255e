/*
 * Finds one entry of a zip file from its end backwards and, for the manifest, picks two header
 * values out of the text. The public reads all go through findEntry, which locates the end record,
 * walks the central directory to the wanted name and copies or inflates that entry's bytes.
 * readJarManifest then hands the unpacked text to parseMain, which fills a manifest it expects to
 * be zeroed. The work buffers are shared by the reads, so calls must not overlap. Failures come
 * back as a JarRead, which jarReadText turns into words.
 */
#include "jar_manifest.h"

#include <cstdio>
#include <cstring>

#include "inflate.h"

namespace {

constexpr std::size_t endRecordSize = 22;
constexpr std::size_t endSearch = endRecordSize + 0xFFFF;  // the longest comment after it
// Bounds the manifest both packed and unpacked. jarReadText spells the same limit out as 64 KiB,
// so the two change together.
constexpr std::size_t manifestCapacity = 64 * 1024;
constexpr char manifestName[] = "META-INF/MANIFEST.MF";
constexpr std::size_t manifestNameLength = sizeof manifestName - 1;
// The longest entry name looked for: a class's file.
constexpr std::size_t entryNameCapacity = 1024;

// Static, so some 190 KiB stay off the stack; what one call leaves here is overwritten by the
// next.
unsigned char g_tail[endSearch];
unsigned char g_packed[manifestCapacity];
unsigned char g_manifest[manifestCapacity];

// Only the entry's byte is raised to upper case, so manifestName itself must stay all upper case.
// "meta-inf/Manifest.mf" matches.
bool sameName(const unsigned char* name, std::size_t length)
{
    if (length != manifestNameLength)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        if (c != static_cast<unsigned char>(manifestName[i]))
            return false;
    }
    return true;
}

// The header "name:" at a line start, case aside.
bool headerIs(const unsigned char* line, std::size_t length, const char* name)
{
    std::size_t n = std::strlen(name);
    // The length test comes first because line[n] is read next; a line as short as the name has no
    // colon to read.
    if (length <= n || line[n] != ':')
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a = line[i], b = static_cast<unsigned char>(name[i]);
        // Setting bit 0x20 folds 'M' (0x4D) and 'm' (0x6D) to the same value.
        if ((a | 0x20) != (b | 0x20))
            return false;
    }
    return true;
}

// Appends bytes to a field, cutting at its end.
void append(char (&field)[manifestValueCapacity], std::size_t& used, const unsigned char* bytes,
            std::size_t length, bool& cut)
{
    for (std::size_t i = 0; i < length; ++i) {
        // One byte is kept for the terminator, so a field of 1024 holds 1023 bytes of value.
        if (used + 1 >= sizeof field) {
            cut = true;
            break;
        }
        field[used++] = static_cast<char>(bytes[i]);
    }
    field[used] = '\0';
}

// The main section: lines up to the first empty one; a line starting with
// one blank continues the one before.
void parseMain(const unsigned char* text, std::size_t length, JarManifest& m)
{
    // The value a continuation line is added to; null while the header before it is of neither
    // kind.
    char* field = nullptr;
    std::size_t mainUsed = 0, pathUsed = 0;
    bool mainCut = false;
    std::size_t* used = nullptr;
    for (std::size_t at = 0; at < length;) {
        std::size_t end = at;
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        const unsigned char* line = text + at;
        std::size_t lineLength = end - at;
        at = end;
        // Takes CR, LF or CR LF as one line end. Were the LF of a pair left over, it would read as
        // an empty line and end the section after its first header.
        if (at < length && text[at] == '\r')
            ++at;
        if (at < length && text[at] == '\n')
            ++at;
        if (lineLength == 0)
            return;
        // Only the one blank is dropped, so a name broken in the middle is whole again: "lib/a.jar
        // li" and then " b/b.jar" give "lib/a.jar lib/b.jar".
        if (line[0] == ' ') {
            if (field == m.mainClass)
                append(m.mainClass, mainUsed, line + 1, lineLength - 1, mainCut);
            else if (field == m.classPath)
                append(m.classPath, pathUsed, line + 1, lineLength - 1, m.classPathCut);
            continue;
        }
        // Forgets the header before, so that the continuation of, say, Created-By is not added to
        // a class path read earlier.
        field = nullptr;
        used = nullptr;
        std::size_t skip = 0;
        if (headerIs(line, lineLength, "Main-Class")) {
            field = m.mainClass;
            used = &mainUsed;
            // "Main-Class:" and "Class-Path:" are both 11 bytes with their colon.
            skip = 11;
        } else if (headerIs(line, lineLength, "Class-Path")) {
            field = m.classPath;
            used = &pathUsed;
            skip = 11;
        }
        // A header given twice starts again from 0 used bytes, so the later value replaces the
        // earlier one.
        if (field == nullptr)
            continue;
        *used = 0;
        while (skip < lineLength && line[skip] == ' ')
            ++skip;
        if (field == m.mainClass)
            append(m.mainClass, mainUsed, line + skip, lineLength - skip, mainCut);
        else
            append(m.classPath, pathUsed, line + skip, lineLength - skip, m.classPathCut);
    }
}

}  // namespace

namespace {

// The name, exactly, or case aside (the manifest's).
bool nameIs(const unsigned char* name, std::size_t length, const char* wanted, bool anyCase)
{
    if (length != std::strlen(wanted))
        return false;
    // With anyCase the name is compared with manifestName and not with wanted, so it may be set
    // only when wanted is the manifest's name.
    if (anyCase)
        return length == manifestNameLength && sameName(name, length);
    return std::memcmp(name, wanted, length) == 0;
}

// Finds the entry of the central directory named wanted; its bytes go to
// out (capacity) when out is not null.
JarRead findEntry(const ByteSource& source, const char* wanted, bool anyCase, unsigned char* out,
                  std::size_t capacity, std::size_t& length)
{
    length = 0;
    if (source.size < endRecordSize)
        return JarRead::noZip;
    // A file shorter than the search is read whole: with 1000 bytes the tail starts at 0 and the
    // first place tried is 978.
    std::size_t tailLength = source.size < endSearch ? static_cast<std::size_t>(source.size)
                                                     : endSearch;
    std::uint64_t tailStart = source.size - tailLength;
    if (!source.read(source, tailStart, g_tail, tailLength))
        return JarRead::damaged;
    std::size_t end = tailLength - endRecordSize + 1;
    bool found = false;
    // Backwards, from the last place a whole record fits: a jar without a comment is found at the
    // first try, one with a comment further down.
    while (end-- > 0) {
        if (le32(g_tail + end) == 0x06054b50u) {
            found = true;
            break;
        }
    }
    if (!found)
        return JarRead::noZip;
    const unsigned char* record = g_tail + end;
    unsigned entries = le16(record + 10);
    std::uint64_t at = le32(record + 16);
    const std::size_t wantedLength = std::strlen(wanted);
    for (unsigned i = 0; i < entries; ++i) {
        unsigned char header[46];
        if (!source.read(source, at, header, sizeof header) || le32(header) != 0x02014b50u)
            return JarRead::damaged;
        std::size_t nameLength = le16(header + 28);
        std::size_t skip = nameLength + le16(header + 30) + le16(header + 32);
        unsigned char name[entryNameCapacity];
        // Lengths are compared first, so the name is read from the source only when it could
        // match.
        bool isWanted = nameLength == wantedLength && nameLength <= sizeof name &&
                        source.read(source, at + 46, name, nameLength) &&
                        nameIs(name, nameLength, wanted, anyCase);
        // Moves on to the next header before the name is judged: 46 fixed bytes, then name, extra
        // field and comment. A 20-byte name with neither of the others advances by 66.
        at += 46 + skip;
        if (!isWanted)
            continue;
        // Asked only whether the entry is listed: its packing and local header are not looked at.
        if (out == nullptr)
            return JarRead::ok;
        unsigned method = le16(header + 10);
        std::uint32_t packed = le32(header + 20);
        std::uint32_t size = le32(header + 24);
        std::uint64_t local = le32(header + 42);
        if (method != 0 && method != 8)
            return JarRead::unsupported;
        if (packed > sizeof g_packed || size > capacity)
            return JarRead::tooLarge;
        unsigned char localHeader[30];
        if (!source.read(source, local, localHeader, sizeof localHeader) ||
            le32(localHeader) != 0x04034b50u)
            return JarRead::damaged;
        // The local header has its own name and extra lengths, which may differ from the
        // directory's, so the data's place comes from these. The sizes come from the directory,
        // since a jar written as a stream may leave them zero in the local header.
        std::uint64_t data = local + 30 + le16(localHeader + 26) + le16(localHeader + 28);
        if (!source.read(source, data, g_packed, packed))
            return JarRead::damaged;
        length = packed;
        if (method == 0) {
            std::memcpy(out, g_packed, packed);
        } else {
            InflateResult inflated = inflateRaw(g_packed, packed, out, capacity, length);
            if (inflated == InflateResult::tooLong)
                return JarRead::tooLarge;
            if (inflated != InflateResult::ok)
                return JarRead::damaged;
        }
        return JarRead::ok;
    }
    return JarRead::noManifest;
}

}  // namespace

JarRead readJarManifest(const ByteSource& source, JarManifest& manifest)
{
    // Cleared before the search, so a failed read leaves both values empty.
    manifest = {};
    std::size_t length = 0;
    JarRead read = findEntry(source, manifestName, true, g_manifest, sizeof g_manifest, length);
    if (read == JarRead::ok)
        parseMain(g_manifest, length, manifest);
    return read;
}

JarRead readJarEntry(const ByteSource& source, const char* name, unsigned char* out,
                     std::size_t capacity, std::size_t& length)
{
    return findEntry(source, name, false, out, capacity, length);
}

bool jarHoldsEntry(const ByteSource& source, const char* name)
{
    std::size_t length = 0;
    // A file that cannot be read as a zip also answers false, the same as a missing entry.
    return findEntry(source, name, false, nullptr, 0, length) == JarRead::ok;
}

bool classFileName(const char* className, char* out, std::size_t capacity)
{
    const int written = std::snprintf(out, capacity, "%s.class", className);
    if (written < 0 || static_cast<std::size_t>(written) >= capacity)
        return false;
    // The last 6 bytes are ".class", whose dot must stay. "a.b.C" is written as 11 bytes, the loop
    // covers the first 5, and the result is "a/b/C.class".
    for (char* c = out; c < out + written - 6; ++c) {
        if (*c == '.')
            *c = '/';
    }
    return true;
}

const char* jarReadText(JarRead read)
{
    switch (read) {
    case JarRead::ok:
        return "read";
    case JarRead::noZip:
        return "no jar: the file holds no zip directory";
    case JarRead::noManifest:
        return "the jar holds no META-INF/MANIFEST.MF";
    case JarRead::damaged:
        return "a damaged jar: its records contradict themselves";
    case JarRead::tooLarge:
        return "a manifest larger than the 64 KiB this check reads";
    case JarRead::unsupported:
        return "a manifest packed otherwise than stored or deflated";
    }
    return "";
}
