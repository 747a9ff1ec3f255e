// The launch check's reading of a launcher's manifest: the resource
// directory's three levels, read from bytes laid out as a linker lays them
// out and then spoilt, by the check's finder and by the stamping tool's walk
// of the whole tree, and the scan of the manifest's text for the code page
// it chooses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "byte_source.h"
#include "manifest_code_page.h"
#include "pe_imports.h"
#include "pe_resources.h"
#include "resource_tree.h"

namespace {

// The resource section lies at rva 0x3000, from file offset 0x200.
constexpr std::uint32_t sectionRva = 0x3000;
constexpr std::uint32_t sectionOffset = 0x200;

void put16(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xffff);
    put16(bytes, at + 2, value >> 16);
}

// A directory at `at` (section-relative) of `count` numbered entries, the
// first one given.
void directory(std::vector<unsigned char>& bytes, std::uint32_t at, std::uint32_t id,
               std::uint32_t target, std::uint32_t count = 1)
{
    put16(bytes, sectionOffset + at + 14, count);
    put32(bytes, sectionOffset + at + 16, id);
    put32(bytes, sectionOffset + at + 20, target);
}

// Type 24, name 1, language 1033, then the data entry and 16 bytes of data,
// as the resource compiler leaves them.
struct Layout {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(sectionOffset + 0x100);
    std::uint32_t typeTarget = 0x80000000u | 0x18;
    std::uint32_t nameTarget = 0x80000000u | 0x30;
    std::uint32_t languageTarget = 0x48;
    std::uint32_t dataRva = sectionRva + 0x58;
    std::uint32_t dataSize = 16;
    std::uint32_t languages = 1;
};

std::vector<unsigned char> lay(const Layout& layout)
{
    std::vector<unsigned char> bytes = layout.bytes;
    directory(bytes, 0, peResourceManifest, layout.typeTarget);
    directory(bytes, 0x18, peManifestOfProgram, layout.nameTarget);
    directory(bytes, 0x30, 1033, layout.languageTarget, layout.languages);
    put32(bytes, sectionOffset + 0x48, layout.dataRva);
    put32(bytes, sectionOffset + 0x4c, layout.dataSize);
    return bytes;
}

PeHeaders sectionHeaders(std::uint32_t directorySize)
{
    PeHeaders headers = {};
    headers.headersSize = 0x200;
    headers.resources = {sectionRva, directorySize};
    headers.sectionCount = 1;
    headers.sections[0] = {sectionRva, 0x100, sectionOffset, 0x100, 0, ".rsrc"};
    return headers;
}

struct ResourceCase {
    const char* what;
    Layout layout;
    std::uint32_t directorySize;
    std::uint16_t type;
    PeResourceFind expected;
    std::uint64_t offset;  // when found
    ResourceRead walk;     // the whole tree's
};

TEST(ImageResources, ManifestIsFoundThroughTheThreeLevelsAndNothingOutsideTheFile)
{
    Layout good;
    Layout selfType = good;
    selfType.typeTarget = 0x80000000u;  // the type level leads back to itself
    Layout backName = good;
    backName.nameTarget = 0x80000000u | 0x18;  // the name level leads to itself
    Layout nameIsData = good;
    nameIsData.nameTarget = 0x30;  // a data entry where a directory belongs
    Layout languageIsDirectory = good;
    languageIsDirectory.languageTarget = 0x80000000u | 0x48;
    Layout dataOutside = good;
    dataOutside.dataRva = sectionRva + 0xf8;  // 16 bytes from 0xf8 run past the section
    Layout dataBeforeSection = good;
    dataBeforeSection.dataRva = 0x10;
    dataBeforeSection.dataSize = 0x1000;  // in no section and past the headers
    Layout directoryOutside = good;
    directoryOutside.typeTarget = 0x80000000u | 0xfff0;
    Layout languagesPastSection = good;
    languagesPastSection.languages = 30;  // only the first is there; the rest run past the section
    constexpr PeResourceFind found = PeResourceFind::found, unreadable = PeResourceFind::unreadable;
    constexpr ResourceRead ok = ResourceRead::ok, walkUnreadable = ResourceRead::unreadable;
    const ResourceCase cases[] = {
        {"as linked", good, 0x100, peResourceManifest, found, sectionOffset + 0x58, ok},
        {"another type", good, 0x100, 16, PeResourceFind::missing, 0, ok},
        {"no resource directory", good, 0, peResourceManifest, PeResourceFind::missing, 0, ok},
        {"a level pointing to itself", selfType, 0x100, peResourceManifest, unreadable, 0,
         walkUnreadable},
        {"a level pointing back", backName, 0x100, peResourceManifest, unreadable, 0,
         walkUnreadable},
        {"data where a directory belongs", nameIsData, 0x100, peResourceManifest, unreadable, 0,
         walkUnreadable},
        {"a directory where data belongs", languageIsDirectory, 0x100, peResourceManifest,
         unreadable, 0, walkUnreadable},
        {"data past the section", dataOutside, 0x100, peResourceManifest, unreadable, 0,
         walkUnreadable},
        {"data in no section", dataBeforeSection, 0x100, peResourceManifest, unreadable, 0,
         walkUnreadable},
        {"a directory past the section", directoryOutside, 0x100, peResourceManifest, unreadable,
         0, walkUnreadable},
        // Where they part, by design: the finder follows the loader's one
        // path within the directory's stated size; the walk reads every
        // entry, within the section, whatever size the directory states.
        {"languages past the section", languagesPastSection, 0x100, peResourceManifest, found,
         sectionOffset + 0x58, walkUnreadable},
        {"a directory size short of the tree", good, 0x20, peResourceManifest, unreadable, 0, ok},
    };
    for (const ResourceCase& row : cases) {
        SCOPED_TRACE(row.what);
        const std::vector<unsigned char> bytes = lay(row.layout);
        const ByteSource source = memorySource(bytes.data(), bytes.size());
        PeHeaders headers = sectionHeaders(row.directorySize);
        headers.fileSize = bytes.size();
        if (row.directorySize == 0)
            headers.resources = {};
        PeResourceData data;
        EXPECT_EQ(findPeResource(source, headers, row.type, peManifestOfProgram, data), row.expected);
        if (row.expected == PeResourceFind::found) {
            EXPECT_EQ(data.offset, row.offset);
            EXPECT_EQ(data.size, row.layout.dataSize);
        }
        static ResourceList list;
        EXPECT_EQ(readResources(bytes.data(), bytes.size(), headers, list), row.walk);
        // A section whose VirtualSize is 0 takes its file size: the same finds.
        headers.sections[0].virtualSize = 0;
        PeResourceData again;
        EXPECT_EQ(findPeResource(source, headers, row.type, peManifestOfProgram, again), row.expected);
        if (row.expected == PeResourceFind::found) {
            EXPECT_EQ(again.offset, row.offset);
        }
        EXPECT_EQ(readResources(bytes.data(), bytes.size(), headers, list), row.walk);
        // A tree read whole holds the one leaf, the bytes the finder finds.
        if (row.walk == ResourceRead::ok && row.directorySize != 0) {
            ASSERT_EQ(list.count, 1);
            const ResourceLeaf& leaf = list.leaves[0];
            EXPECT_EQ(leaf.type.id, peResourceManifest);
            EXPECT_EQ(leaf.name.id, peManifestOfProgram);
            EXPECT_EQ(leaf.language.id, 1033);
            EXPECT_EQ(leaf.data, bytes.data() + sectionOffset + 0x58);
            EXPECT_EQ(leaf.size, row.layout.dataSize);
        }
    }
}

// The walk takes the root's 16-byte table header from its section alone: a
// root in no section (0 bytes left), or short of its header there, is
// unreadable, however many bytes of the file follow.
TEST(ImageResources, TheTreesRootNeedsItsTableHeaderInsideTheSection)
{
    const struct {
        std::uint32_t left;  // bytes of the section from the root on
        ResourceRead walk;
    } rows[] = {{0, ResourceRead::unreadable}, {15, ResourceRead::unreadable}, {16, ResourceRead::ok}};
    for (const auto& row : rows) {
        SCOPED_TRACE("bytes left in the section: " + std::to_string(row.left));
        std::vector<unsigned char> bytes(sectionOffset + 0x200);
        PeHeaders headers = sectionHeaders(row.left);
        headers.fileSize = bytes.size();
        headers.resources.rva = sectionRva + 0x100 - row.left;
        static ResourceList list;
        EXPECT_EQ(readResources(bytes.data(), bytes.size(), headers, list), row.walk);
        EXPECT_EQ(list.count, 0);
    }
}

struct CodePageCase {
    const char* what;
    std::string manifest;
    ManifestCodePage expected;
};

const std::string settings = "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>";
const std::string ns = " xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\"";

const std::string uri2019 = "http://schemas.microsoft.com/SMI/2019/WindowsSettings";
const std::string uri2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
// An activeCodePage element in the namespace the loader reads, its value given.
std::string element(const std::string& value)
{
    return "<activeCodePage" + ns + ">" + value + "</activeCodePage>";
}

// Each row measured against Wine's loader too: GetACP of a program with
// such a manifest, embedded or beside it.
const CodePageCase codePageCases[] = {
    {"none", "<assembly><trustInfo/></assembly>", ManifestCodePage::system},
    {"UTF-8", settings + element("UTF-8"), ManifestCodePage::utf8},
    {"any case, blanks around", settings + element("\n  utf-8 \t"), ManifestCodePage::utf8},
    {"a namespace prefix", "<ws:activeCodePage xmlns:ws=\"" + uri2019 + "\">UTF-8</ws:activeCodePage>",
     ManifestCodePage::utf8},
    {"a prefix declared on an enclosing element",
     "<assembly xmlns:ws='" + uri2019 + "'>" + settings +
         "<ws:activeCodePage>UTF-8</ws:activeCodePage></windowsSettings></application></assembly>",
     ManifestCodePage::utf8},
    {"the default namespace of an enclosing element",
     "<application><windowsSettings xmlns=\"" + uri2019 +
         "\"><activeCodePage>UTF-8</activeCodePage></windowsSettings></application>",
     ManifestCodePage::utf8},
    {"the 2005 namespace", settings + "<activeCodePage xmlns=\"" + uri2005 +
                               "\">UTF-8</activeCodePage>",
     ManifestCodePage::ignored},
    {"no namespace", settings + "<activeCodePage>UTF-8</activeCodePage>", ManifestCodePage::ignored},
    {"a prefix of another namespace", "<ws:activeCodePage xmlns:ws=\"x\">UTF-8</ws:activeCodePage>",
     ManifestCodePage::ignored},
    {"a prefix never declared", "<ws:activeCodePage>UTF-8</ws:activeCodePage>",
     ManifestCodePage::ignored},
    {"the 2019 namespace on a closed sibling",
     "<a><b xmlns=\"" + uri2019 + "\"></b><activeCodePage>UTF-8</activeCodePage></a>",
     ManifestCodePage::ignored},
    {"the namespace in another case",
     "<activeCodePage xmlns=\"http://schemas.microsoft.com/smi/2019/windowssettings\">UTF-8"
     "</activeCodePage>",
     ManifestCodePage::ignored},
    {"an ignored one, then a read one",
     "<activeCodePage>Legacy</activeCodePage>" + element("UTF-8"), ManifestCodePage::utf8},
    {"a quoted > in an attribute", "<activeCodePage a=\"x>y\"" + ns + ">UTF-8</activeCodePage>",
     ManifestCodePage::utf8},
    {"inside a comment", "<!-- " + element("UTF-8") + " -->", ManifestCodePage::system},
    {"after a comment", "<!-- a -- b -->" + element("UTF-8"), ManifestCodePage::utf8},
    {"inside character data", "<![CDATA[" + element("UTF-8") + "]]>", ManifestCodePage::system},
    {"a comment never closed", "<!-- " + element("UTF-8"), ManifestCodePage::system},
    {"Legacy", element("Legacy"), ManifestCodePage::other},
    {"UTF-8 and more", element("UTF-8x"), ManifestCodePage::other},
    {"empty element", "<activeCodePage" + ns + "/>", ManifestCodePage::other},
    {"a longer name", "<activeCodePages" + ns + ">UTF-8</activeCodePages>", ManifestCodePage::system},
    {"cut inside the tag", "<activeCodePage" + ns, ManifestCodePage::other},
    {"cut after the value", "<activeCodePage" + ns + ">UTF-8", ManifestCodePage::utf8},
    {"deeper than the kept elements",
     [] {
         std::string deep;
         for (int i = 0; i < 40; ++i)
             deep += "<e>";
         return deep;
     }() + element("UTF-8"),
     ManifestCodePage::utf8},
};

TEST(ImageResources, ManifestCodePageIsTheActiveCodePageOutsideComments)
{
    for (const CodePageCase& row : codePageCases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(manifestCodePage(row.manifest.data(), row.manifest.size()), row.expected);
    }
}

}  // namespace
