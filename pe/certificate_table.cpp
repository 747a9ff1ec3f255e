#include "certificate_table.h"

namespace {

constexpr std::uint32_t entryHeaderSize = 8;
// An image's table holds a signature or two; a walk this long is no table.
constexpr int maxEntries = 4096;

std::uint64_t roundTo8(std::uint64_t value)
{
    return (value + 7) & ~std::uint64_t{7};
}

PeTableWalk finish(PeCertificateTable& table, PeTableWalk walk)
{
    table.walk = walk;
    return walk;
}

}  // namespace

PeTableWalk walkPeCertificateTable(const ByteSource& source, const PeHeaders& headers,
                                   PeCertificateTable& table)
{
    table = {};
    table.offset = headers.security.rva;
    table.size = headers.security.size;
    if (table.offset == 0 && table.size == 0)
        return finish(table, PeTableWalk::none);
    if (table.offset > source.size || table.size > source.size - table.offset)
        return finish(table, PeTableWalk::outsideFile);
    const std::uint64_t end = table.offset + table.size;
    std::uint64_t at = table.offset;
    while (at < end) {
        unsigned char header[entryHeaderSize];
        if (table.entries == maxEntries || end - at < entryHeaderSize ||
            !source.read(source, at, header, sizeof header))
            return finish(table, PeTableWalk::entryBroken);
        const std::uint32_t length = le32(header);
        if (length < entryHeaderSize || length > end - at)
            return finish(table, length == 0 ? PeTableWalk::notFilled : PeTableWalk::entryBroken);
        if (table.entries == 0) {
            table.firstAt = at;
            table.firstLength = length;
            table.firstRevision = le16(header + 4);
            table.firstType = le16(header + 6);
        }
        ++table.entries;
        // The rounding: zero bytes, inside the table.
        const std::uint64_t next = roundTo8(at + length - table.offset) + table.offset;
        if (next > end)
            return finish(table, PeTableWalk::notFilled);
        for (std::uint64_t pad = at + length; pad < next; ++pad) {
            unsigned char byte;
            if (!source.read(source, pad, &byte, 1) || byte != 0)
                return finish(table, PeTableWalk::padding);
        }
        table.filled = next - table.offset;
        at = next;
    }
    table.after = source.size - end;
    if (table.after != 0)
        return finish(table, PeTableWalk::bytesAfter);
    return finish(table, PeTableWalk::whole);
}
