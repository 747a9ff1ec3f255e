/*
 * Reads the version resource of a PE launcher into a static block, has it parsed, and reports its
 * numbers and texts. Each text goes through utf8Text, which converts it and sets it in brackets. A
 * missing block gives no line and an unreadable one gives a line saying so; the caller is told of
 * neither.
 */
#include "launcher_version.h"

#include <cstdint>
#include <cstdio>

#include "le_bytes.h"
#include "pe_resources.h"
#include "report.h"
#include "version_read.h"

namespace {

// The build's blocks stay below 20 KiB; the format's own limit is 64 KiB.
constexpr std::size_t blockCapacity = 65536;
std::uint8_t g_block[blockCapacity];
// A text of the build's longest (1023 units) as UTF-8, brackets and all.
constexpr std::size_t textCapacity = 3 * 1023 + 16;

// UTF-16 to UTF-8 for the report: a control character or a lone surrogate
// shows as "?", so a file's text can never break the report's lines.
void utf8Text(const std::uint8_t* units, std::size_t length, char* out, std::size_t capacity)
{
    std::size_t at = 0;
    out[at++] = '[';
    for (std::size_t i = 0; i < length; ++i) {
        std::uint32_t code = leRead16(units + 2 * i);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length) {
            const std::uint32_t low = leRead16(units + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. The low half is then skipped, as it has been used.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Runs after the pairs are joined, so a surrogate value still found here is a lone one.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code < 0xE000))
            code = '?';
        char bytes[4];
        int count;
        if (code < 0x80) {
            bytes[0] = static_cast<char>(code), count = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | code >> 6);
            bytes[1] = static_cast<char>(0x80 | (code & 0x3F)), count = 2;
        } else if (code < 0x10000) {
            // 0x20AC becomes E2 82 AC: the top 4 bits, then twice 6 bits.
            bytes[0] = static_cast<char>(0xE0 | code >> 12);
            bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code & 0x3F)), count = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | code >> 18);
            bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (code & 0x3F)), count = 4;
        }
        // Room for this character, "] (cut)" and the NUL.
        if (at + static_cast<std::size_t>(count) + 8 > capacity) {
            // The marker takes 7 characters and a NUL, the 8 tested above. The same reserve covers
            // the closing bracket and NUL of a text that fits.
            std::snprintf(out + at, capacity - at, "] (cut)");
            return;
        }
        for (int b = 0; b < count; ++b)
            out[at++] = bytes[b];
    }
    out[at++] = ']';
    out[at] = '\0';
}

}  // namespace

void reportLauncherVersion(const ByteSource& source, const PeHeaders& headers)
{
    PeResourceData data;
    const PeResourceFind find = findPeResource(source, headers, 16, 1, data);
    if (find == PeResourceFind::missing)
        return;
    // The size is tested before the read, since g_block takes 65536 bytes and no more; a block of
    // exactly that size is still read.
    if (find == PeResourceFind::unreadable || data.size > blockCapacity ||
        !source.read(source, data.offset, g_block, data.size)) {
        reportFact("version block", "unreadable");
        return;
    }
    static VersionRead version;
    if (!readVersionBlock(g_block, data.size, version)) {
        reportFact("version block", "unreadable: no VS_VERSION_INFO");
        return;
    }
    char line[96] = "no fixed versions";
    // Each 32-bit half holds two numbers, the upper 16 bits first: fileHigh 0x00010002 with
    // fileLow 0x00030004 prints as 1.2.3.4. At its longest the line has 61 characters.
    if (version.fixed)
        std::snprintf(line, sizeof line, "file %u.%u.%u.%u, product %u.%u.%u.%u",
                      static_cast<unsigned>(version.fileHigh >> 16),
                      static_cast<unsigned>(version.fileHigh & 0xFFFF),
                      static_cast<unsigned>(version.fileLow >> 16),
                      static_cast<unsigned>(version.fileLow & 0xFFFF),
                      static_cast<unsigned>(version.productHigh >> 16),
                      static_cast<unsigned>(version.productHigh & 0xFFFF),
                      static_cast<unsigned>(version.productLow >> 16),
                      static_cast<unsigned>(version.productLow & 0xFFFF));
    reportFact("version block", line);
    static char text[textCapacity];
    for (int k = 0; k < versionKeyCount; ++k) {
        // A null pointer marks a key without a text and gives no line, while an empty text is
        // printed as "[]".
        if (version.units[k] == nullptr)
            continue;
        utf8Text(version.units[k], version.lengths[k], text, sizeof text);
        reportFact(versionKeys[k], text);
    }
}
