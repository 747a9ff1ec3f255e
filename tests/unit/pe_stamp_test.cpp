// The resource writer of launchstamp and the build, on small programs of
// both widths kept in the fuzz corpus: each stamped file is read back by
// the launch check's finder (the loader's one path through the tree, not
// the walk the writer starts from), its checksum recomputed here, and its
// headers compared with the input's. Then the refusals the writer owns (a
// signed file, bytes after the last section) and the resources a restamp
// keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "byte_source.h"
#include "icon_file.h"
#include "le_bytes.h"
#include "pe_headers.h"
#include "pe_imports.h"
#include "pe_resources.h"
#include "pe_stamp.h"
#include "resource_tree.h"
#include "test_support.h"
#include "version_block.h"
#include "version_read.h"

namespace {

// Through the test support's wide calls: the build folder's name may hold
// letters the ANSI code page lacks.
std::vector<std::uint8_t> readFixture(const std::string& name)
{
    const std::string bytes = readFile(joinPath(buildTreePath(FIXTURES), name));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::uint32_t plainChecksum(const std::vector<std::uint8_t>& file, std::uint32_t skip)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < file.size(); i += 2) {
        if (i == skip || i == skip + 2)
            continue;
        sum += file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return static_cast<std::uint32_t>(((sum & 0xffff) + (sum >> 16)) + file.size());
}

std::vector<std::uint8_t> g_out(stampOutputCapacity);

StampFault stamp(const std::vector<std::uint8_t>& in, const StampRequest& request,
                 std::vector<std::uint8_t>& out)
{
    std::size_t size = 0;
    StampFault fault = stampImage(in.data(), in.size(), request, g_out.data(), g_out.size(), size);
    out.assign(g_out.begin(), g_out.begin() + static_cast<std::ptrdiff_t>(size));
    return fault;
}

// An icon file of one 32x32 image whose bitmap header is all it needs.
std::vector<std::uint8_t> oneImageIcon()
{
    std::vector<std::uint8_t> icon(6 + 16 + 48, 0);
    lePut16(&icon[2], 1);
    lePut16(&icon[4], 1);
    icon[6] = 32, icon[7] = 32;
    lePut16(&icon[10], 1);
    lePut16(&icon[12], 32);
    lePut32(&icon[14], 48);
    lePut32(&icon[18], 22);
    lePut32(&icon[22], 40);
    return icon;
}

const std::uint8_t g_manifest[] =
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>";
const std::uint8_t g_version[] = "a version block's bytes";

}  // namespace

TEST(PeStamp, EachFixtureReadsBackWithTheLaunchChecksReader)
{
    static IconFile icon;
    const std::vector<std::uint8_t> iconBytes = oneImageIcon();
    ASSERT_EQ(readIconFile(iconBytes.data(), iconBytes.size(), icon).fault, IconFault::none);
    struct Case {
        const char* fixture;
        bool replacesInPlace;  // its resource section is the last one
    } cases[] = {{"vm-pe32", false}, {"vm-pe32plus", false}, {"launcher-utf8-manifest", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<std::uint8_t> in = readFixture(c.fixture);
        ASSERT_FALSE(in.empty());
        static PeHeaders before;
        ASSERT_EQ(readPeHeaders(memorySource(in.data(), in.size()), before), PeRead::ok);
        StampRequest request{&icon, iconBytes.data(), g_version, sizeof g_version, g_manifest,
                             sizeof g_manifest, 0, StampDialog::keep};
        std::vector<std::uint8_t> out;
        ASSERT_EQ(stamp(in, request, out), StampFault::none);

        static PeHeaders after;
        ASSERT_EQ(readPeHeaders(memorySource(out.data(), out.size()), after), PeRead::ok);
        EXPECT_EQ(after.sectionCount, before.sectionCount + (c.replacesInPlace ? 0 : 1));
        EXPECT_EQ(leRead32(&out[after.checksumOffset]), plainChecksum(out, static_cast<std::uint32_t>(after.checksumOffset)));
        EXPECT_EQ(out.size() % before.fileAlignment, 0u);
        const PeSection& last = after.sections[after.sectionCount - 1];
        EXPECT_STREQ(last.name, ".rsrc");
        EXPECT_EQ(after.sizeOfImage % after.sectionAlignment, 0u);
        EXPECT_GE(after.sizeOfImage, last.virtualAddress + last.virtualSize);
        EXPECT_LT(after.sizeOfImage, last.virtualAddress + last.virtualSize + after.sectionAlignment);
        // Everything before the new section but the changed header fields
        // is the input's.
        for (std::uint32_t i = after.headersSize; i < last.rawOffset && i < in.size(); ++i)
            ASSERT_EQ(out[i], in[i]) << "byte " << i;

        // The launch check reads the manifest as Windows would.
        ByteSource source = memorySource(out.data(), out.size());
        static PeHeaders headers;
        ASSERT_EQ(readPeHeaders(source, headers), PeRead::ok);
        PeResourceData found;
        ASSERT_EQ(findPeResource(source, headers, peResourceManifest, peManifestOfProgram, found),
                  PeResourceFind::found);
        ASSERT_EQ(found.size, sizeof g_manifest);
        EXPECT_EQ(std::memcmp(&out[found.offset], g_manifest, sizeof g_manifest), 0);
        ASSERT_EQ(findPeResource(source, headers, resourceVersion, 1, found), PeResourceFind::found);
        EXPECT_EQ(std::memcmp(&out[found.offset], g_version, sizeof g_version), 0);
        ASSERT_EQ(findPeResource(source, headers, resourceGroupIcon, stampIconGroup, found),
                  PeResourceFind::found);
        EXPECT_EQ(found.size, 6u + 14u);
        EXPECT_EQ(leRead16(&out[found.offset + 6 + 12]), 1u);  // names RT_ICON 1

        // Stamping the stamped file again replaces its last section: the
        // file keeps its size, and what the second stamp does not give stays.
        StampRequest manifestOnly{};
        manifestOnly.manifest = g_version;
        manifestOnly.manifestSize = sizeof g_version;
        std::vector<std::uint8_t> again;
        ASSERT_EQ(stamp(out, manifestOnly, again), StampFault::none);
        EXPECT_EQ(again.size(), out.size());
        source = memorySource(again.data(), again.size());
        ASSERT_EQ(readPeHeaders(source, headers), PeRead::ok);
        ASSERT_EQ(findPeResource(source, headers, resourceVersion, 1, found), PeResourceFind::found);
        EXPECT_EQ(std::memcmp(&again[found.offset], g_version, sizeof g_version), 0);
        ASSERT_EQ(findPeResource(source, headers, resourceGroupIcon, stampIconGroup, found),
                  PeResourceFind::found);

        // The same inputs, the same bytes.
        std::vector<std::uint8_t> twice;
        ASSERT_EQ(stamp(in, request, twice), StampFault::none);
        EXPECT_EQ(twice, out);
    }
}

// The launchers' two settings: the stack reserve in the optional header
// (64 bits wide in PE32+, the high half cleared), the failure box's one
// byte as RT_RCDATA 200, replaced by a second stamp. A console program
// never shows the box, so it takes no setting for one.
// The resources of a stamped file, each as type/name/language and size.
std::vector<std::string> resourceKeys(const std::vector<std::uint8_t>& file)
{
    static PeHeaders headers;
    static ResourceList list;
    std::vector<std::string> keys;
    if (readPeHeaders(memorySource(file.data(), file.size()), headers) != PeRead::ok ||
        readResources(file.data(), file.size(), headers, list) != ResourceRead::ok)
        return keys;
    for (int i = 0; i < list.count; ++i) {
        const ResourceLeaf& leaf = list.leaves[i];
        keys.push_back(std::to_string(leaf.type.id) + "/" + std::to_string(leaf.name.id) + "/" +
                       std::to_string(leaf.language.id) + ": " + std::to_string(leaf.size));
    }
    return keys;
}

TEST(PeStamp, StackReserveAndFailureBoxSetting)
{
    for (const char* fixture : {"vm-pe32", "vm-pe32plus"}) {
        SCOPED_TRACE(fixture);
        std::vector<std::uint8_t> in = readFixture(fixture);
        ASSERT_FALSE(in.empty());
        static PeHeaders layout;
        ASSERT_EQ(readPeHeaders(memorySource(in.data(), in.size()), layout), PeRead::ok);
        lePut16(&in[layout.optionalAt + 68], 2);  // windowed
        if (layout.plus)
            lePut32(&in[layout.optionalAt + 76], 0xFFFFFFFF);
        StampRequest request{};
        request.stackReserve = 64u << 20;
        request.failureDialog = StampDialog::off;
        request.version = g_version;
        request.versionSize = sizeof g_version;
        std::vector<std::uint8_t> out;
        ASSERT_EQ(stamp(in, request, out), StampFault::none);
        EXPECT_EQ(leRead32(&out[layout.optionalAt + 72]), 64u << 20);
        if (layout.plus) {
            EXPECT_EQ(leRead32(&out[layout.optionalAt + 76]), 0u);
        }
        static PeHeaders after;
        ASSERT_EQ(readPeHeaders(memorySource(out.data(), out.size()), after), PeRead::ok);
        EXPECT_EQ(leRead32(&out[after.checksumOffset]), plainChecksum(out, static_cast<std::uint32_t>(after.checksumOffset)));

        struct Row {
            StampDialog setting;
            std::uint8_t byte;
        } rows[] = {{StampDialog::off, 0}, {StampDialog::on, 1}};
        for (const Row& row : rows) {
            StampRequest again{};
            again.failureDialog = row.setting;
            std::vector<std::uint8_t> twice;
            ASSERT_EQ(stamp(out, again, twice), StampFault::none);
            // The reserve stays as the first stamp left it, and every
            // resource, the setting's one byte replaced.
            EXPECT_EQ(leRead32(&twice[layout.optionalAt + 72]), 64u << 20);
            EXPECT_EQ(resourceKeys(twice), resourceKeys(out));
            ByteSource source = memorySource(twice.data(), twice.size());
            static PeHeaders headers;
            ASSERT_EQ(readPeHeaders(source, headers), PeRead::ok);
            PeResourceData found;
            ASSERT_EQ(findPeResource(source, headers, 10, failureDialogSettingId, found),
                      PeResourceFind::found);
            ASSERT_EQ(found.size, 1u);
            EXPECT_EQ(twice[found.offset], row.byte);
        }

        lePut16(&in[layout.optionalAt + 68], 3);  // console
        EXPECT_EQ(stamp(in, request, out), StampFault::dialogInConsoleProgram);
        request.failureDialog = StampDialog::keep;
        EXPECT_EQ(stamp(in, request, out), StampFault::none);
    }
}

TEST(PeStamp, RefusesWhatItCannotStampWhole)
{
    const std::vector<std::uint8_t> in = readFixture("vm-pe32");
    static PeHeaders layout;
    ASSERT_EQ(readPeHeaders(memorySource(in.data(), in.size()), layout), PeRead::ok);
    StampRequest request{};
    request.version = g_version;
    request.versionSize = sizeof g_version;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        StampFault fault;
    } cases[] = {
        {"signed", in, StampFault::signedImage},
        {"a byte after the last section", in, StampFault::trailingData},
        {"no PE signature", in, StampFault::notPe},
        {"headers cut", std::vector<std::uint8_t>(in.begin(), in.begin() + 0x100), StampFault::cut},
        // Rewritten in place, that section leaves a file shorter than the
        // headers it declares (found by fuzz_stamp_input): the loader
        // reads no further than the file, as packed programs rely on, so
        // the stamped copy is written.
        {"a section's data inside the headers", in, StampFault::none},
    };
    lePut32(&cases[4].file[layout.optionalAt + 60], layout.headersSize + 1);
    lePut32(&cases[0].file[layout.directoryAt + 8 * peDirectorySecurity], 0x2000);
    lePut32(&cases[0].file[layout.directoryAt + 8 * peDirectorySecurity + 4], 0x100);
    cases[1].file.push_back(0);
    cases[2].file[layout.peAt] = 'X';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> out;
        EXPECT_EQ(stamp(c.file, request, out), c.fault);
        EXPECT_EQ(out.empty(), c.fault != StampFault::none);
    }
}

// Each rule the loader applies to the headers, broken once in a linked
// library: the reader names it, and the tool writes nothing. What the
// format asks and the loader (measured under Wine) takes is a note: the
// image reads, and only a layout the tool cannot extend stops it.
TEST(PeStamp, TheLoadersHeaderRulesRefuseWithOneReason)
{
    const std::vector<std::uint8_t> in = readFixture("vm-pe32");
    static PeHeaders layout;
    ASSERT_EQ(readPeHeaders(memorySource(in.data(), in.size()), layout), PeRead::ok);
    ASSERT_GE(layout.sectionCount, 6);
    ASSERT_EQ(layout.sectionAlignment, 0x1000u);
    const std::uint32_t optional = layout.optionalAt;
    const auto section = [&](int index, std::uint32_t field) {
        return layout.sectionTableAt + 40 * static_cast<std::uint32_t>(index) + field;
    };
    const int last = layout.sectionCount - 1;
    struct Case {
        const char* what;
        std::uint32_t at;
        std::uint32_t value;
        PeRead read;
        PeRule rule;
        PeNote note;
        StampFault fault;
        std::uint32_t alsoAt = 0;  // a second field set, when not 0
        std::uint32_t alsoValue = 0;
    } cases[] = {
        {"SizeOfHeaders past the first section", optional + 60, layout.sections[0].rawOffset + 1,
         PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"SizeOfHeaders past the file", optional + 60, static_cast<std::uint32_t>(in.size()) + 1,
         PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"two sections at one address", section(1, 12), layout.sections[0].virtualAddress,
         PeRead::ok, PeRule::none, PeNote::sectionsOverlapInMemory, StampFault::none},
        {"a section into the next in memory", section(0, 8), 0x1001, PeRead::ok, PeRule::none,
         PeNote::sectionsOverlapInMemory, StampFault::none},
        {"two sections at one file offset", section(1, 20), layout.sections[0].rawOffset,
         PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"an optional header of no known kind", optional, (le32(&in[optional]) & 0xffff0000u) | 0x30bu,
         PeRead::malformed, PeRule::optionalHeader, PeNote::none, StampFault::loaderRefuses},
        {"a section over the headers", section(0, 12), 0, PeRead::malformed,
         PeRule::sectionOverHeaders, PeNote::none, StampFault::loaderRefuses},
        {"the last section past the file's end", section(last, 16), 0x400, PeRead::truncated,
         PeRule::sectionOutsideFile, PeNote::none, StampFault::loaderRefuses},
        {"the last section past the file's end, of no virtual size: its file size counts",
         section(last, 16), 0x400, PeRead::truncated, PeRule::sectionOutsideFile, PeNote::none,
         StampFault::loaderRefuses, section(last, 8), 0},
        {"a section's file data off a 512-byte boundary", section(0, 20),
         layout.sections[0].rawOffset + 0x10, PeRead::malformed, PeRule::sectionSector,
         PeNote::none, StampFault::loaderRefuses},
        {"a section's address off the page", section(last, 12),
         layout.sections[last].virtualAddress + 0x800, PeRead::malformed, PeRule::sectionAddress,
         PeNote::none, StampFault::loaderRefuses},
        {"FileAlignment no power of two", optional + 36, 0x300, PeRead::ok, PeRule::none,
         PeNote::alignment, StampFault::badHeaders},
        {"FileAlignment below 512", optional + 36, 0x100, PeRead::ok, PeRule::none,
         PeNote::alignment, StampFault::badHeaders},
        {"SectionAlignment off the page: the file mapped as it lies, FileAlignment another",
         optional + 32, 0x1800, PeRead::malformed, PeRule::flatAlignment, PeNote::none,
         StampFault::loaderRefuses},
        {"SectionAlignment below the page, sections not at their file offsets", optional + 32,
         0x200, PeRead::malformed, PeRule::flatSectionPlace, PeNote::none,
         StampFault::loaderRefuses},
        {"FileAlignment above SectionAlignment", optional + 36, 0x2000, PeRead::ok, PeRule::none,
         PeNote::alignment, StampFault::badHeaders},
        {"SizeOfImage short of the last section", optional + 56,
         layout.sections[last].virtualAddress, PeRead::malformed, PeRule::imageSizeShort,
         PeNote::none, StampFault::loaderRefuses},
        {"the import directory outside the image", layout.directoryAt + 8 * 1, layout.sizeOfImage,
         PeRead::malformed, PeRule::directoryOutsideImage, PeNote::none, StampFault::loaderRefuses},
        // The loader asks only where the table starts: one starting on the image's last byte
        // loads, and so does one running past the image's end.
        {"the import directory starting on the image's last byte", layout.directoryAt + 8 * 1,
         layout.sizeOfImage - 1, PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"the import directory running one byte past the image", layout.directoryAt + 8 * 1 + 4,
         layout.sizeOfImage - layout.imports.rva + 1, PeRead::ok, PeRule::none, PeNote::none,
         StampFault::none},
        {"SizeOfImage unaligned, covering once rounded up", optional + 56,
         layout.sizeOfImage - 1, PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"SizeOfImage one byte into the last section's last page", optional + 56,
         layout.sections[last].virtualAddress +
             ((layout.sections[last].virtualSize + 0xfffu) & ~0xfffu) - 0xfff,
         PeRead::ok, PeRule::none, PeNote::none, StampFault::none},
        {"NumberOfRvaAndSizes past the optional header", layout.directoryAt - 4, 0x20, PeRead::ok,
         PeRule::none, PeNote::directoryCount, StampFault::none},
        {"the section table past SizeOfHeaders", optional + 60, layout.sectionTableAt + 40,
         PeRead::ok, PeRule::none, PeNote::tableOutsideHeaders, StampFault::noRoomForSection},
    };
    StampRequest request{};
    request.version = g_version;
    request.versionSize = sizeof g_version;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file = in;
        lePut32(&file[c.at], c.value);
        if (c.alsoAt != 0)
            lePut32(&file[c.alsoAt], c.alsoValue);
        static PeHeaders headers;
        EXPECT_EQ(readPeHeaders(memorySource(file.data(), file.size()), headers), c.read);
        EXPECT_EQ(headers.rule, c.rule);
        EXPECT_EQ(headers.note, c.note);
        std::vector<std::uint8_t> out;
        EXPECT_EQ(stamp(file, request, out), c.fault);
        if (c.fault == StampFault::loaderRefuses) {
            EXPECT_EQ(stampRule(), c.rule);
        }
        EXPECT_EQ(out.empty(), c.fault != StampFault::none);
    }
}

// A new section needs a 40-byte header after the table, before the headers
// end (where the first section's bytes begin in a linked program). The
// table is moved, its optional header grown to match, so that it ends
// room bytes before: a header written in less would overwrite the code.
TEST(PeStamp, ANewSectionHeaderNeedsItsFortyBytes)
{
    const std::vector<std::uint8_t> in = readFixture("vm-pe32");
    static PeHeaders layout;
    ASSERT_EQ(readPeHeaders(memorySource(in.data(), in.size()), layout), PeRead::ok);
    std::uint32_t firstRaw = layout.headersSize;
    for (int i = 0; i < layout.sectionCount; ++i) {
        if (layout.sections[i].rawSize != 0 && layout.sections[i].rawOffset < firstRaw)
            firstRaw = layout.sections[i].rawOffset;
    }
    ASSERT_EQ(firstRaw, layout.headersSize) << "the fixture's first section follows its headers";
    const std::uint32_t tableSize = 40u * static_cast<std::uint32_t>(layout.sectionCount);
    StampRequest request{};
    request.version = g_version;
    request.versionSize = sizeof g_version;
    const struct {
        std::uint32_t room;
        StampFault fault;
    } cases[] = {{0, StampFault::noRoomForSection}, {1, StampFault::noRoomForSection},
                 {39, StampFault::noRoomForSection}, {40, StampFault::none},
                 {41, StampFault::none}};
    for (const auto& c : cases) {
        SCOPED_TRACE("room after the table: " + std::to_string(c.room));
        const std::uint32_t tableAt = layout.headersSize - c.room - tableSize;
        ASSERT_GE(tableAt, layout.sectionTableAt);
        std::vector<std::uint8_t> file = in;
        for (std::uint32_t i = layout.sectionTableAt; i < layout.headersSize; ++i)
            file[i] = 0;
        for (std::uint32_t i = 0; i < tableSize; ++i)
            file[tableAt + i] = in[layout.sectionTableAt + i];
        lePut16(&file[layout.peAt + 20], tableAt - layout.optionalAt);
        static PeHeaders moved;
        ASSERT_EQ(readPeHeaders(memorySource(file.data(), file.size()), moved), PeRead::ok);
        ASSERT_EQ(moved.sectionTableAt + tableSize + c.room, moved.headersSize);

        std::vector<std::uint8_t> out;
        EXPECT_EQ(stamp(file, request, out), c.fault);
        if (c.fault != StampFault::none) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        static PeHeaders after;
        ASSERT_EQ(readPeHeaders(memorySource(out.data(), out.size()), after), PeRead::ok);
        EXPECT_EQ(after.sectionCount, layout.sectionCount + 1);
        for (std::uint32_t i = layout.headersSize; i < in.size(); ++i)
            ASSERT_EQ(out[i], file[i]) << "the sections' byte " << i << " changed";
    }
}

TEST(PeStamp, VersionBlockReadsBackAsWritten)
{
    // Texts of 0, 1, 2 and many units, one with a pair of surrogates: each
    // key's value and the padding after it.
    static std::uint16_t units[versionKeyCount][identityUnitCapacity];
    std::size_t lengths[versionKeyCount] = {0, 1, 2, 3, identityUnitCapacity, 5, 6, 7};
    for (int k = 0; k < versionKeyCount; ++k)
        for (std::size_t i = 0; i < lengths[k]; ++i)
            units[k][i] = static_cast<std::uint16_t>('A' + (k + i) % 26);
    units[2][0] = 0xD834, units[2][1] = 0xDD1E;
    VersionText texts[versionKeyCount];
    for (int k = 0; k < versionKeyCount; ++k)
        texts[k] = VersionText{units[k], lengths[k]};
    const std::uint16_t numbers[4] = {2, 5, 65535, 1};
    static std::uint8_t block[versionBlockCapacity];
    std::size_t size = 0;
    ASSERT_TRUE(writeVersionBlock(numbers, 2, texts, block, sizeof block, size));
    EXPECT_EQ(leRead16(block), size);
    static VersionRead read;
    ASSERT_TRUE(readVersionBlock(block, size, read));
    ASSERT_TRUE(read.fixed);
    EXPECT_EQ(read.fileHigh, 0x00020005u);
    EXPECT_EQ(read.fileLow, 0xFFFF0001u);
    EXPECT_EQ(read.productHigh, read.fileHigh);
    EXPECT_EQ(read.productLow, read.fileLow);
    for (int k = 0; k < versionKeyCount; ++k) {
        SCOPED_TRACE(versionKeys[k]);
        ASSERT_NE(read.units[k], nullptr);
        ASSERT_EQ(read.lengths[k], lengths[k]);
        for (std::size_t i = 0; i < lengths[k]; ++i)
            ASSERT_EQ(leRead16(read.units[k] + 2 * i), units[k][i]);
    }
    // Too small a buffer is refused, not overrun.
    EXPECT_FALSE(writeVersionBlock(numbers, 2, texts, block, size - 1, size));
    // Cut short, the block is no version block or lacks what lies past the cut.
    ASSERT_TRUE(writeVersionBlock(numbers, 2, texts, block, sizeof block, size));
    EXPECT_FALSE(readVersionBlock(block, size - 1, read));
}
