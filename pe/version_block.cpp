#include "version_block.h"

#include "le_bytes.h"

const char* const versionKeys[versionKeyCount] = {
    "CompanyName",    "FileDescription",  "FileVersion", "InternalName",
    "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion",
};

namespace {

// A block's header: wLength (patched once its children are written),
// wValueLength, wType (1: text), its key as UTF-16 and the padding after.
std::size_t beginBlock(ByteWriter& w, std::uint32_t valueLength, std::uint32_t type, const char* key)
{
    writeAlign(w, 4);
    const std::size_t start = w.size;
    write16(w, 0);
    write16(w, valueLength);
    write16(w, type);
    for (const char* c = key; *c != '\0'; ++c)
        write16(w, static_cast<unsigned char>(*c));
    write16(w, 0);
    writeAlign(w, 4);
    return start;
}

void endBlock(ByteWriter& w, std::size_t start)
{
    patch16(w, start, static_cast<std::uint32_t>(w.size - start));
}

}  // namespace

bool writeVersionBlock(const std::uint16_t (&numbers)[4], std::uint32_t fileType,
                       const VersionText (&texts)[versionKeyCount], std::uint8_t* out,
                       std::size_t capacity, std::size_t& size)
{
    size = 0;
    ByteWriter w = byteWriter(out, capacity);
    const std::uint32_t high = std::uint32_t{numbers[0]} << 16 | numbers[1];
    const std::uint32_t low = std::uint32_t{numbers[2]} << 16 | numbers[3];
    const std::size_t root = beginBlock(w, 52, 0, "VS_VERSION_INFO");
    // VS_FIXEDFILEINFO; VOS_NT_WINDOWS32, no flags, no date.
    const std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000, high, low, high, low,
                                     0x3F,       0,          0x40004, fileType, 0, 0, 0};
    for (std::uint32_t field : fixed)
        write32(w, field);

    const std::size_t fileInfo = beginBlock(w, 0, 1, "StringFileInfo");
    const std::size_t table = beginBlock(w, 0, 1, "040904B0");
    for (int k = 0; k < versionKeyCount; ++k) {
        // The value's length counts its characters and the NUL after them.
        const std::size_t entry =
            beginBlock(w, static_cast<std::uint32_t>(texts[k].length + 1), 1, versionKeys[k]);
        for (std::size_t i = 0; i < texts[k].length; ++i)
            write16(w, texts[k].units[i]);
        write16(w, 0);
        endBlock(w, entry);
    }
    endBlock(w, table);
    endBlock(w, fileInfo);

    const std::size_t varInfo = beginBlock(w, 0, 1, "VarFileInfo");
    const std::size_t translation = beginBlock(w, 4, 0, "Translation");
    write16(w, 0x409);
    write16(w, 1200);
    endBlock(w, translation);
    endBlock(w, varInfo);
    endBlock(w, root);
    if (w.overflow)
        return false;
    size = w.size;
    return true;
}
