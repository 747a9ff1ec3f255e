// The launcher's own text mode: the same bytes on every platform.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "text_mode.h"

namespace {

// Feeds raw in chunks of the given size, as successive reads would.
std::string translate(const std::string& raw, std::size_t chunk, std::size_t room)
{
    std::string out(room, '\0');
    std::size_t used = 0;
    bool pending = false;
    bool ended = false;
    for (std::size_t at = 0; at < raw.size(); at += chunk) {
        std::string piece = raw.substr(at, chunk);
        used += translateTextMode(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(),
                                  &out[used], room - used, pending, ended);
    }
    if (pending && used < room)
        out[used++] = '\r';
    out.resize(used);
    return out;
}

struct TranslationCase {
    std::string raw;
    std::string delivered;
};

const TranslationCase translationCases[] = {
    {"a\r\nb\r\n", "a\nb\n"},
    {"a\rb\r", "a\rb\r"},
    {"a\r\r\nb", "a\r\nb"},
    {"\r\n\r\n", "\n\n"},
    {"\n\r", "\n\r"},
    {"ab\x1a" "cd\r\n", "ab"},
    {"\x1a", ""},
    {"a\r\x1a" "b", "a\r"},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
    {"\xef\xbb\xbfkey", "\xef\xbb\xbfkey"},
    {"\x80\xff\t\x01", "\x80\xff\t\x01"},
};

TEST(TextMode, TranslationIsTheSameWhateverTheReadSizes)
{
    for (const TranslationCase& c : translationCases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}}) {
            EXPECT_EQ(c.delivered, translate(c.raw, chunk, 64))
                << "raw " << testing::PrintToString(c.raw) << " in chunks of " << chunk;
        }
    }
}

TEST(TextMode, RoomCountsDeliveredBytes)
{
    // Five CR LF pairs deliver five bytes; a room of five takes them all.
    EXPECT_EQ("\n\n\n\n\n", translate("\r\n\r\n\r\n\r\n\r\nX", 4096, 5));
    // A pair that would become the byte after the room is never delivered.
    EXPECT_EQ("abc", translate("abc\r\n", 4096, 3));
    EXPECT_EQ("abc\n", translate("abc\r\n", 4, 4));
}

TEST(TextMode, ReadsWholeFilesAcrossChunkBoundaries)
{
    std::string folder = makeScratchFolder("text_mode");
    std::string path = joinPath(folder, "pairs.txt");
    // The launcher reads 4096 bytes at a time: put a CR LF pair across the edge.
    std::string raw = std::string(4095, 'x') + "\r\n" + std::string(10, 'y') + "\r";
    writeFile(path, raw);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    char area[8192] = {};
    std::size_t delivered = readTextMode(file, area, sizeof area);
    std::fclose(file);
    EXPECT_EQ(std::string(4095, 'x') + "\n" + std::string(10, 'y') + "\r",
              std::string(area, delivered));
}

}  // namespace
