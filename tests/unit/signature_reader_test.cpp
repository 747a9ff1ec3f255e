// The launch check's readers of a signature: SHA-256 against the standard's
// own examples and lengths around its 64-byte block, fed whole and in
// pieces; the DER reader's element and length rules; OIDs in dotted form;
// the certificate table walked whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "byte_source.h"
#include "certificate_table.h"
#include "der_reader.h"
#include "sha256.h"

namespace {

std::string hex(const unsigned char (&digest)[sha256Size])
{
    std::string text;
    char pair[3];
    for (unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string digestOf(const std::string& data, std::size_t piece)
{
    Sha256 hash;
    sha256Start(hash);
    for (std::size_t at = 0; at < data.size(); at += piece)
        sha256Add(hash, data.data() + at, data.size() - at < piece ? data.size() - at : piece);
    unsigned char digest[sha256Size];
    sha256Finish(hash, digest);
    return hex(digest);
}

struct DigestRow {
    std::string data;
    const char* digest;
};

TEST(Sha256, GivesTheStandardsDigests)
{
    const DigestRow rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Around the block and the room its padding needs.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const DigestRow& row : rows) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4096},
                                  row.data.size() + 1}) {
            if (row.data.size() > 100000 && piece < 64)
                continue;
            EXPECT_EQ(digestOf(row.data, piece), row.digest)
                << row.data.size() << " bytes in pieces of " << piece;
        }
    }
}

struct ElementRow {
    std::vector<unsigned char> bytes;
    bool read;
    unsigned tag;
    std::size_t contents;  // length of the contents
    std::size_t whole;     // bytes the element takes
};

TEST(DerReader, TakesOnlyDefiniteShortestLengthsInsideTheSpan)
{
    std::vector<unsigned char> long128 = {0x04, 0x81, 0x80};
    long128.resize(3 + 128);
    std::vector<unsigned char> long256 = {0x04, 0x82, 0x01, 0x00};
    long256.resize(4 + 256);
    const ElementRow rows[] = {
        {{0x30, 0x00}, true, 0x30, 0, 2},
        {{0x02, 0x01, 0x05}, true, 0x02, 1, 3},
        {{0x02, 0x01, 0x05, 0xff}, true, 0x02, 1, 3},  // what follows is the next element's
        {long128, true, 0x04, 128, 131},
        {long256, true, 0x04, 256, 260},
        {{0x02, 0x02, 0x05}, false, 0, 0, 0},         // one byte short
        {{0x30}, false, 0, 0, 0},                     // no length
        {{}, false, 0, 0, 0},
        {{0x30, 0x80, 0x00, 0x00}, false, 0, 0, 0},   // BER's indefinite length
        {{0x04, 0x81, 0x10}, false, 0, 0, 0},         // long form for a short length
        {{0x04, 0x82, 0x00, 0x90}, false, 0, 0, 0},   // a leading zero byte
        {{0x04, 0x85, 1, 0, 0, 0, 0}, false, 0, 0, 0},  // five length bytes
        {{0x04, 0x84, 0x7f, 0xff, 0xff, 0xff}, false, 0, 0, 0},  // far beyond the span
        {{0x1f, 0x81, 0x01, 0x00}, false, 0, 0, 0},   // a high tag number
    };
    for (const ElementRow& row : rows) {
        DerSpan span = {row.bytes.data(), row.bytes.size()};
        DerElement element;
        ASSERT_EQ(derNext(span, element), row.read) << row.bytes.size() << " bytes";
        if (!row.read) {
            EXPECT_EQ(span.length, row.bytes.size());
            continue;
        }
        EXPECT_EQ(element.tag, row.tag);
        EXPECT_EQ(element.contents.length, row.contents);
        EXPECT_EQ(element.whole.length, row.whole);
        EXPECT_EQ(span.length, row.bytes.size() - row.whole);
    }
}

TEST(DerReader, ExpectLeavesTheSpanOnAnotherTag)
{
    const unsigned char bytes[] = {0x02, 0x01, 0x05, 0x30, 0x00};
    DerSpan span = {bytes, sizeof bytes};
    DerElement element;
    EXPECT_FALSE(derExpect(span, derSequence, element));
    EXPECT_EQ(span.length, sizeof bytes);
    EXPECT_TRUE(derExpect(span, derInteger, element));
    EXPECT_TRUE(derExpect(span, derSequence, element));
    EXPECT_EQ(span.length, 0u);
}

struct OidRow {
    std::vector<unsigned char> contents;
    std::size_t capacity;
    const char* text;  // nullptr: refused
};

TEST(DerReader, WritesOidsDottedWithinTheirBuffer)
{
    const std::vector<unsigned char> email = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x01};
    const OidRow rows[] = {
        {{0x55, 0x04, 0x03}, 64, "2.5.4.3"},
        {email, 64, "1.2.840.113549.1.9.1"},
        {{0x2b, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02, 0x01, 0x04}, 64, "1.3.6.1.4.1.311.2.1.4"},
        {{0x8f, 0xff, 0xff, 0xff, 0x7f}, 64, "2.4294967215"},  // the last arc that fits 32 bits
        {{0x90, 0x80, 0x80, 0x80, 0x00}, 64, nullptr},         // 2^32: beyond
        {{0x55, 0x04, 0x83}, 64, nullptr},                     // the last arc unfinished
        {{}, 64, nullptr},
        // "2.5.4.3" is 7 bytes: its NUL needs an eighth.
        {{0x55, 0x04, 0x03}, 8, "2.5.4.3"},
        {{0x55, 0x04, 0x03}, 7, nullptr},
        {{0x55, 0x04, 0x03}, 9, "2.5.4.3"},
    };
    for (const OidRow& row : rows) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        bool written = derOidText({row.contents.data(), row.contents.size()}, out, row.capacity);
        EXPECT_EQ(written, row.text != nullptr);
        EXPECT_STREQ(out, row.text != nullptr ? row.text : "");
        EXPECT_EQ(out[row.capacity < sizeof out ? row.capacity : sizeof out - 1],
                  row.capacity < sizeof out ? 'x' : out[sizeof out - 1]);
    }
}

}  // namespace

namespace {

// A WIN_CERTIFICATE of length bytes (its 8-byte header included), its body
// filled with 0x30, then zero rounding to 8 when asked.
std::string certificateEntry(std::uint32_t length, bool rounded = true)
{
    std::string entry(8, '\0');
    for (int i = 0; i < 4; ++i)
        entry[i] = static_cast<char>(length >> (8 * i));
    entry[5] = 0x02;  // revision 2.0
    entry[6] = 0x02;  // PKCS#7 signed data
    entry.append(length - 8, '\x30');
    if (rounded)
        entry.append((8 - length % 8) % 8, '\0');
    return entry;
}

struct TableRow {
    const char* what;
    std::string table;      // placed at offset 64, after 64 bytes of image
    std::uint32_t size;     // the directory's size; 0: the table's own
    std::string after;      // bytes after the table
    PeTableWalk walk;
    int entries;
    std::uint32_t at = 64;  // the directory's offset
};

}  // namespace

// Signers write whole entries, each rounded to 8 with zeros, that fill the
// directory and end the file; the rest is a change after signing that the
// digest does not see.
TEST(CertificateTable, EntriesFillTheDirectoryAndEndTheFile)
{
    const std::string one = certificateEntry(13);
    const std::vector<TableRow> rows = {
        {"one entry, rounded", one, 0, "", PeTableWalk::whole, 1},
        {"two entries", one + certificateEntry(16), 0, "", PeTableWalk::whole, 2},
        {"grown inside: zeros after the entry", one + std::string(4096, '\0'), 0, "",
         PeTableWalk::notFilled, 1},
        {"the last entry unrounded", certificateEntry(13, false), 13, "", PeTableWalk::notFilled, 1},
        {"a rounding byte not zero", certificateEntry(13, false) + std::string("\x01\0\0", 3), 0, "",
         PeTableWalk::padding, 1},
        {"an entry longer than the table", certificateEntry(40), 32, "", PeTableWalk::entryBroken, 0},
        {"bytes after the table", one, 0, "tail", PeTableWalk::bytesAfter, 1},
        {"a table past the file", one, 4096, "", PeTableWalk::outsideFile, 0},
        // An entry's length at its 8-byte header's, one short of it, and a
        // table too short for a header.
        {"an entry of its header alone", certificateEntry(8), 0, "", PeTableWalk::whole, 1},
        {"an entry of 7 bytes", std::string("\x07\0\0\0\0\x02\x02\0", 8), 0, "",
         PeTableWalk::entryBroken, 0},
        {"a table of 7 bytes", certificateEntry(8).substr(0, 7), 0, "", PeTableWalk::entryBroken, 0},
        // A size without an offset: a table from the file's first byte.
        {"a size but no offset", one, 0, "", PeTableWalk::entryBroken, 0, 0},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = std::string(64, 'i') + row.table + row.after;
        PeHeaders headers = {};
        headers.security = {row.at, row.size != 0 ? row.size : static_cast<std::uint32_t>(row.table.size())};
        const ByteSource source =
            memorySource(reinterpret_cast<const unsigned char*>(file.data()), file.size());
        PeCertificateTable table;
        EXPECT_EQ(walkPeCertificateTable(source, headers, table), row.walk);
        EXPECT_EQ(table.entries, row.entries);
        // The signature read is the first entry's: where the directory
        // points, as long as its header says.
        if (row.entries > 0) {
            EXPECT_EQ(table.firstAt, row.at);
            EXPECT_EQ(table.firstLength, static_cast<std::uint8_t>(row.table[0]));
        }
    }
    PeHeaders unsigned_ = {};
    const ByteSource empty = memorySource(nullptr, 0);
    PeCertificateTable table;
    EXPECT_EQ(walkPeCertificateTable(empty, unsigned_, table), PeTableWalk::none);
}
