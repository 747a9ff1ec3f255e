// The loader's rules against the loader: every rule run over the Windows
// images Debian installs (each of which Wine loads, so none may be called
// unloadable) and over programs linked here at unusual alignments, each
// beside Wine's answer for it, measured by starting it under Wine 8 with a
// timeout (a start that hangs or crashes counts as refused: the program
// does not run). The check's answer is readPeHeaders', the stamping tool's
// is stampImage's on the same bytes.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "byte_source.h"
#include "pe_headers.h"
#include "pe_stamp.h"

namespace {

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

void walk(const std::string& folder, std::vector<std::string>& files)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            walk(path, files);
        else if (S_ISREG(st.st_mode))
            files.push_back(path);
    }
    closedir(dir);
}

std::uint8_t g_output[stampOutputCapacity];
const std::uint8_t g_version[] = {0};

// The stamping tool's answer: whether it refuses the input as one the
// loader would not load.
bool stampRefuses(const std::vector<std::uint8_t>& image)
{
    StampRequest request{};
    request.stackReserve = 1u << 20;
    std::size_t size = 0;
    return stampImage(image.data(), image.size(), request, g_output, sizeof g_output, size) ==
           StampFault::loaderRefuses;
}

}  // namespace

// Wine's own libraries and programs, the mingw runtimes and libraries, and
// Debian's installer for Windows: all load under Wine, so the rules refuse
// none; the format's notes are counted.
TEST(LoaderRules, DebiansWindowsImagesAreNeverCalledUnloadable)
{
    const char* folders[] = {"/usr/lib/x86_64-linux-gnu/wine", "/usr/lib/i386-linux-gnu/wine",
                             "/usr/lib/gcc/i686-w64-mingw32", "/usr/lib/gcc/x86_64-w64-mingw32",
                             "/usr/i686-w64-mingw32", "/usr/x86_64-w64-mingw32", "/usr/share/win32"};
    std::vector<std::string> files;
    for (const char* folder : folders)
        walk(folder, files);
    int images = 0;
    std::map<std::string, int> notes;
    bool installer = false;
    static PeHeaders headers;
    for (const std::string& path : files) {
        ByteSource source;
        if (!openFileSource(path.c_str(), source))
            continue;
        const PeRead read = readPeHeaders(source, headers);
        closeFileSource(source);
        if (read == PeRead::notPe)
            continue;
        ++images;
        EXPECT_EQ(read, PeRead::ok) << path << ": " << peRuleText(headers.rule);
        if (headers.note != PeNote::none)
            ++notes[peNoteText(headers.note)];
        if (path == "/usr/share/win32/win32-loader.exe")
            installer = true;
    }
    std::printf("%d Windows images in %zu files, none refused\n", images, files.size());
    for (const auto& note : notes)
        std::printf("  %d: %s\n", note.second, note.first.c_str());
    EXPECT_GT(images, 1000) << "Wine and mingw-w64 install over a thousand (scripts/setup.sh)";
    EXPECT_TRUE(installer) << "win32-loader.exe, whose sections share file bytes (scripts/setup.sh)";
}

// Programs linked by mingw's ld and by lld at the alignments of the
// format's asks, with what Wine 8 does when started on each.
TEST(LoaderRules, LinkedAlignmentsAnsweredAsWineAnswers)
{
    enum Wine { runs, badFormat, crashes, hangs };
    const struct {
        const char* name;
        Wine wine;
        PeRule rule;
        PeNote note;
    } cases[] = {
        {"ld32-4096-512", runs, PeRule::none, PeNote::none},
        {"ld32-4096-1024", runs, PeRule::none, PeNote::none},
        {"ld32-4096-4096", runs, PeRule::none, PeNote::none},
        {"ld32-8192-512", runs, PeRule::none, PeNote::none},
        {"ld32-65536-65536", runs, PeRule::none, PeNote::none},
        // FileAlignment above 64 KiB: the format's ask, not the loader's.
        {"ld32-131072-131072", runs, PeRule::none, PeNote::alignment},
        // The loader reads file data from 512-byte boundaries: a section
        // placed between two lands out of place.
        {"ld32-4096-256", crashes, PeRule::sectionSector, PeNote::none},
        {"ld32-4096-128", crashes, PeRule::sectionSector, PeNote::none},
        {"ld64-4096-512", runs, PeRule::none, PeNote::none},
        {"ld64-4096-256", hangs, PeRule::sectionSector, PeNote::none},
        {"lld32-filealign16", crashes, PeRule::sectionSector, PeNote::none},
        {"lld32-filealign64", crashes, PeRule::sectionSector, PeNote::none},
        {"lld32-filealign256", crashes, PeRule::sectionSector, PeNote::none},
        {"lld32-filealign512", runs, PeRule::none, PeNote::none},
        {"lld32-filealign1024", runs, PeRule::none, PeNote::none},
        {"lld32-filealign4096", runs, PeRule::none, PeNote::none},
        {"lld64-filealign16", hangs, PeRule::sectionSector, PeNote::none},
        {"lld64-filealign512", runs, PeRule::none, PeNote::none},
        {"lld32-align8192", runs, PeRule::none, PeNote::none},
        {"lld32-align65536", runs, PeRule::none, PeNote::none},
        // Below the page the file is mapped as it lies: FileAlignment must
        // be SectionAlignment, and each section at its own file offset.
        {"ld32-1024-512", badFormat, PeRule::flatAlignment, PeNote::none},
        {"tiny32-1024-512", badFormat, PeRule::flatAlignment, PeNote::none},
        {"tiny64-1024-512", badFormat, PeRule::flatAlignment, PeNote::none},
        {"lld32-align512", badFormat, PeRule::flatSectionPlace, PeNote::none},
        {"lld32-align1024", badFormat, PeRule::flatAlignment, PeNote::none},
        {"ld32-1024-1024", badFormat, PeRule::flatSectionPlace, PeNote::none},
        {"ld32-2048-2048", badFormat, PeRule::flatSectionPlace, PeNote::none},
        {"ld32-512-512", badFormat, PeRule::flatSectionPlace, PeNote::none},
        {"lld32-align512-filealign512", badFormat, PeRule::flatSectionPlace, PeNote::none},
        {"tiny32-512-512", runs, PeRule::none, PeNote::none},
        {"tiny64-512-512", runs, PeRule::none, PeNote::none},
    };
    static PeHeaders headers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> image = readAll(std::string(LOADER_IMAGES "/") + c.name + ".exe");
        ASSERT_FALSE(image.empty());
        const PeRead read = readPeHeaders(memorySource(image.data(), image.size()), headers);
        EXPECT_EQ(read == PeRead::ok, c.wine == runs) << peRuleText(headers.rule);
        EXPECT_EQ(headers.rule, c.rule) << peRuleText(headers.rule);
        if (read == PeRead::ok) {
            EXPECT_EQ(headers.note, c.note) << peNoteText(headers.note);
        }
        EXPECT_EQ(stampRefuses(image), c.wine != runs);
    }
}

// Where the loader's reading ends, on a linked program (each measured under
// Wine on a program of the same layout): the file may stop short of its
// last section's last 512-byte block, the rest read as zeros; an optional
// header may hold no data directory at all (the loader maps the program,
// which then finds no imports).
TEST(LoaderRules, TheLoadersReadingAtItsEdges)
{
    const std::vector<std::uint8_t> linked = readAll(LOADER_IMAGES "/ld32-4096-512.exe");
    ASSERT_FALSE(linked.empty());
    ASSERT_EQ(linked.size() % 512, 0u);
    static PeHeaders headers;
    ASSERT_EQ(readPeHeaders(memorySource(linked.data(), linked.size()), headers), PeRead::ok);

    std::vector<std::uint8_t> cut(linked.begin(), linked.end() - 511);
    EXPECT_EQ(readPeHeaders(memorySource(cut.data(), cut.size()), headers), PeRead::ok)
        << peRuleText(headers.rule);
    cut.resize(linked.size() - 512);
    EXPECT_EQ(readPeHeaders(memorySource(cut.data(), cut.size()), headers), PeRead::truncated);
    EXPECT_EQ(headers.rule, PeRule::sectionOutsideFile);

    ASSERT_EQ(readPeHeaders(memorySource(linked.data(), linked.size()), headers), PeRead::ok);
    std::vector<std::uint8_t> bare = linked;
    const std::size_t table = headers.sectionTableAt;
    const std::size_t directories = headers.directoryAt;
    const std::size_t tableSize = 40u * static_cast<unsigned>(headers.sectionCount);
    for (std::size_t i = 0; i < tableSize; ++i)
        bare[directories + i] = linked[table + i];
    const std::size_t optionalSize = directories - headers.optionalAt;
    bare[headers.peAt + 20] = static_cast<std::uint8_t>(optionalSize);
    bare[headers.peAt + 21] = static_cast<std::uint8_t>(optionalSize >> 8);
    for (int i = 0; i < 4; ++i)
        bare[directories - 4 + static_cast<std::size_t>(i)] = 0;
    EXPECT_EQ(readPeHeaders(memorySource(bare.data(), bare.size()), headers), PeRead::ok)
        << peRuleText(headers.rule);
    EXPECT_EQ(headers.directoryCount, 0u);
    EXPECT_EQ(headers.sectionTableAt, directories);

    // No section, the file ending with an optional header that holds the
    // first two directories while counting sixteen: the loader reads the
    // rest from past the file's end, as zeros.
    std::vector<std::uint8_t> headerOnly(linked.begin(), linked.begin() + static_cast<long>(directories + 16));
    headerOnly[headers.peAt + 6] = 0;
    headerOnly[headers.peAt + 7] = 0;
    headerOnly[headers.peAt + 20] = static_cast<std::uint8_t>(optionalSize + 16);
    headerOnly[headers.peAt + 21] = static_cast<std::uint8_t>((optionalSize + 16) >> 8);
    EXPECT_EQ(readPeHeaders(memorySource(headerOnly.data(), headerOnly.size()), headers), PeRead::ok)
        << peRuleText(headers.rule);
    EXPECT_TRUE(headers.headersInFile) << "the file ends where its section table does";
    EXPECT_EQ(headers.directoryCount, 16u);
    EXPECT_EQ(headers.note, PeNote::directoryCount);
    for (std::uint32_t i = 2; i < peDirectoryCapacity; ++i) {
        EXPECT_EQ(headers.directories[i].rva, 0u) << i;
        EXPECT_EQ(headers.directories[i].size, 0u) << i;
    }
}

// An optional header too short for the certificate table's entry while
// counting sixteen: the loader reads the entry from the section table's
// bytes, and the stamping tool, which writes only entries of the header,
// leaves such a file alone. With room for that entry it goes on.
TEST(LoaderRules, TheStampingToolWritesOnlyEntriesOfTheHeader)
{
    const std::vector<std::uint8_t> linked = readAll(LOADER_IMAGES "/ld32-4096-512.exe");
    ASSERT_FALSE(linked.empty());
    static PeHeaders headers;
    ASSERT_EQ(readPeHeaders(memorySource(linked.data(), linked.size()), headers), PeRead::ok);
    const std::size_t tableSize = 40u * static_cast<unsigned>(headers.sectionCount);
    for (std::size_t entries : {4u, 5u}) {
        SCOPED_TRACE(entries);
        std::vector<std::uint8_t> shorter = linked;
        const std::size_t table = headers.directoryAt + 8 * entries;
        for (std::size_t i = 0; i < tableSize; ++i)
            shorter[table + i] = linked[headers.sectionTableAt + i];
        const std::size_t optionalSize = table - headers.optionalAt;
        shorter[headers.peAt + 20] = static_cast<std::uint8_t>(optionalSize);
        shorter[headers.peAt + 21] = static_cast<std::uint8_t>(optionalSize >> 8);
        static PeHeaders read;
        ASSERT_EQ(readPeHeaders(memorySource(shorter.data(), shorter.size()), read), PeRead::ok)
            << peRuleText(read.rule);
        EXPECT_EQ(read.note, PeNote::directoryCount);
        StampRequest request{};
        request.stackReserve = 1u << 20;
        std::size_t size = 0;
        const StampFault fault =
            stampImage(shorter.data(), shorter.size(), request, g_output, sizeof g_output, size);
        if (entries == 4) {
            EXPECT_EQ(fault, StampFault::badHeaders);
        } else {
            EXPECT_NE(fault, StampFault::badHeaders);
        }
    }
}

// Mapped as it lies, every section must stand at its own file offset: the
// first one moved, or the last, and Wine's loader refuses the program.
TEST(LoaderRules, AFileMappedAsItLiesKeepsEverySectionInPlace)
{
    const std::vector<std::uint8_t> tiny = readAll(LOADER_IMAGES "/tiny32-512-512.exe");
    ASSERT_FALSE(tiny.empty());
    static PeHeaders headers;
    ASSERT_EQ(readPeHeaders(memorySource(tiny.data(), tiny.size()), headers), PeRead::ok);
    ASSERT_TRUE(peMappedFlat(headers));
    const int last = headers.sectionCount - 1;
    for (int moved : {0, last}) {
        SCOPED_TRACE(moved);
        std::vector<std::uint8_t> spoilt = tiny;
        const std::size_t at = headers.sectionTableAt + 40u * static_cast<unsigned>(moved) + 20;
        const std::uint32_t raw = headers.sections[moved].rawOffset + 0x200;
        for (int i = 0; i < 4; ++i)
            spoilt[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw >> (8 * i));
        static PeHeaders read;
        EXPECT_EQ(readPeHeaders(memorySource(spoilt.data(), spoilt.size()), read), PeRead::malformed);
        EXPECT_EQ(read.rule, PeRule::flatSectionPlace);
        EXPECT_TRUE(stampRefuses(spoilt));
    }
}
