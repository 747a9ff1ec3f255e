#include "pe_layout.h"

#include "le_bytes.h"

PeLayoutFault readPeLayout(const std::uint8_t* data, std::size_t size, PeLayout& layout)
{
    layout = PeLayout{};
    if (size < 0x40 || data[0] != 'M' || data[1] != 'Z')
        return PeLayoutFault::notPe;
    const std::uint32_t peAt = leRead32(data + 0x3c);
    if (!fitsIn(size, peAt, 24))
        return PeLayoutFault::notPe;
    if (leRead32(data + peAt) != 0x00004550)
        return PeLayoutFault::notPe;
    layout.peAt = peAt;
    const std::uint8_t* coff = data + peAt + 4;
    layout.sectionCount = leRead16(coff + 2);
    const std::uint32_t optionalSize = leRead16(coff + 16);
    layout.dll = (leRead16(coff + 18) & 0x2000) != 0;
    layout.optionalAt = peAt + 24;
    if (!fitsIn(size, layout.optionalAt, optionalSize) || optionalSize < 2)
        return PeLayoutFault::cut;
    const std::uint8_t* optional = data + layout.optionalAt;
    const std::uint32_t magic = leRead16(optional);
    if (magic != 0x10b && magic != 0x20b)
        return PeLayoutFault::notPe;
    layout.plus = magic == 0x20b;
    const std::uint32_t directoryOffset = layout.plus ? 112 : 96;
    if (optionalSize < directoryOffset)
        return PeLayoutFault::badHeaders;
    layout.sectionAlignment = leRead32(optional + 32);
    layout.fileAlignment = leRead32(optional + 36);
    layout.sizeOfImage = leRead32(optional + 56);
    layout.sizeOfHeaders = leRead32(optional + 60);
    // A file holds its own headers whole.
    if (layout.sizeOfHeaders > size)
        return PeLayoutFault::cut;
    layout.checksumAt = layout.optionalAt + 64;
    layout.directoryCount = leRead32(optional + directoryOffset - 4);
    layout.directoryAt = layout.optionalAt + directoryOffset;
    if (layout.directoryCount > (optionalSize - directoryOffset) / 8)
        return PeLayoutFault::badHeaders;
    // Alignments are powers of two, the file's from 512 to 64 KiB.
    const std::uint32_t fa = layout.fileAlignment, sa = layout.sectionAlignment;
    if (fa < 512 || fa > 65536 || (fa & (fa - 1)) != 0 || sa < fa || (sa & (sa - 1)) != 0)
        return PeLayoutFault::badHeaders;
    if (layout.sectionCount == 0 || layout.sectionCount > peLayoutMaxSections)
        return PeLayoutFault::badHeaders;
    layout.sectionTableAt = layout.optionalAt + optionalSize;
    if (!fitsIn(size, layout.sectionTableAt, 40ull * layout.sectionCount) ||
        layout.sectionTableAt + 40ull * layout.sectionCount > layout.sizeOfHeaders)
        return PeLayoutFault::cut;
    for (int i = 0; i < layout.sectionCount; ++i) {
        const std::uint8_t* header = data + layout.sectionTableAt + 40 * i;
        PeLayoutSection& section = layout.sections[i];
        for (int c = 0; c < 8; ++c)
            section.name[c] = static_cast<char>(header[c]);
        section.name[8] = '\0';
        section.virtualSize = leRead32(header + 8);
        section.virtualAddress = leRead32(header + 12);
        section.rawSize = leRead32(header + 16);
        section.rawOffset = leRead32(header + 20);
        section.characteristics = leRead32(header + 36);
        if (section.rawSize != 0 && !fitsIn(size, section.rawOffset, section.rawSize))
            return PeLayoutFault::cut;
        // Section data inside the headers: a stamp that rewrote it would
        // leave a file shorter than the headers it declares.
        if (section.rawSize != 0 && section.rawOffset < layout.sizeOfHeaders)
            return PeLayoutFault::badHeaders;
    }
    return PeLayoutFault::none;
}

void peDirectory(const std::uint8_t* data, const PeLayout& layout, std::uint32_t index,
                 std::uint32_t& rva, std::uint32_t& size)
{
    rva = 0;
    size = 0;
    if (index >= layout.directoryCount)
        return;
    rva = leRead32(data + layout.directoryAt + 8 * index);
    size = leRead32(data + layout.directoryAt + 8 * index + 4);
}

bool peLayoutOffset(const PeLayout& layout, std::uint32_t rva, std::uint32_t length,
                    std::uint32_t& offset)
{
    for (int i = 0; i < layout.sectionCount; ++i) {
        const PeLayoutSection& s = layout.sections[i];
        if (rva >= s.virtualAddress && rva - s.virtualAddress <= s.rawSize &&
            length <= s.rawSize - (rva - s.virtualAddress)) {
            offset = s.rawOffset + (rva - s.virtualAddress);
            return true;
        }
    }
    return false;
}
