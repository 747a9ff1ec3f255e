#include "version_read.h"

#include "le_bytes.h"

namespace {

struct Block {
    std::size_t start, end;       // the block's bytes
    std::size_t valueAt;          // after its key and padding
    std::uint32_t valueLength, type;
    std::size_t childrenAt;       // after its value and padding
};

std::size_t align4(std::size_t at)
{
    return (at + 3) & ~std::size_t{3};
}

// The block at `at` inside [0, limit).
bool readBlock(const std::uint8_t* data, std::size_t limit, std::size_t at, Block& block)
{
    if (at > limit || limit - at < 6)
        return false;
    const std::size_t length = leRead16(data + at);
    if (length < 6 || length > limit - at)
        return false;
    block.start = at;
    block.end = at + length;
    block.valueLength = leRead16(data + at + 2);
    block.type = leRead16(data + at + 4);
    std::size_t key = at + 6;
    while (key + 2 <= block.end && leRead16(data + key) != 0)
        key += 2;
    if (key + 2 > block.end)
        return false;
    block.valueAt = align4(key + 2);
    // Text values count UTF-16 units, binary ones bytes.
    const std::size_t valueBytes = block.type == 1 ? 2 * std::size_t{block.valueLength} : block.valueLength;
    if (block.valueAt > block.end || valueBytes > block.end - block.valueAt)
        return false;
    block.childrenAt = align4(block.valueAt + valueBytes);
    return true;
}

bool keyIs(const std::uint8_t* data, const Block& block, const char* key)
{
    std::size_t at = block.start + 6;
    for (;; ++key, at += 2) {
        const std::uint16_t unit = leRead16(data + at);
        if (unit != static_cast<unsigned char>(*key))
            return false;
        if (unit == 0)
            return true;
    }
}

}  // namespace

bool readVersionBlock(const std::uint8_t* data, std::size_t size, VersionRead& version)
{
    version = VersionRead{};
    Block root;
    if (!readBlock(data, size, 0, root) || !keyIs(data, root, "VS_VERSION_INFO"))
        return false;
    if (root.valueLength >= 52 && leRead32(data + root.valueAt) == 0xFEEF04BD) {
        version.fixed = true;
        version.fileHigh = leRead32(data + root.valueAt + 8);
        version.fileLow = leRead32(data + root.valueAt + 12);
        version.productHigh = leRead32(data + root.valueAt + 16);
        version.productLow = leRead32(data + root.valueAt + 20);
    }
    // Each step moves on by a block's whole length (at least 6 bytes), so
    // every loop ends within the block's bytes.
    for (std::size_t at = root.childrenAt; at < root.end;) {
        Block info;
        if (!readBlock(data, root.end, at, info))
            break;
        at = align4(info.end);
        if (!keyIs(data, info, "StringFileInfo"))
            continue;
        Block table;
        if (!readBlock(data, info.end, info.childrenAt, table))
            break;
        for (std::size_t s = table.childrenAt; s < table.end;) {
            Block text;
            if (!readBlock(data, table.end, s, text))
                break;
            s = align4(text.end);
            for (int k = 0; k < versionKeyCount; ++k) {
                if (version.units[k] != nullptr || !keyIs(data, text, versionKeys[k]))
                    continue;
                std::size_t length = text.type == 1 ? text.valueLength : text.valueLength / 2;
                while (length > 0 && leRead16(data + text.valueAt + 2 * (length - 1)) == 0)
                    --length;
                version.units[k] = data + text.valueAt;
                version.lengths[k] = length;
            }
        }
        break;
    }
    return true;
}
