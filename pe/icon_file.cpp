/*
 * Judges an icon file held in memory and copies its directory into a fixed array. The checks run
 * from the header through the directory to each image's place and first bytes, and the first that
 * fails decides the fault returned. Later reads rely on earlier checks, so their order matters. On
 * a fault the icon's count stays 0, though some entries may already be filled.
 */
#include "icon_file.h"

#include "le_bytes.h"

IconCheck readIconFile(const std::uint8_t* data, std::size_t size, IconFile& icon)
{
    icon.count = 0;
    IconCheck check{IconFault::none, 0, 0, 0, size};
    if (size < 6) {
        check.fault = IconFault::tooShort;
        return check;
    }
    // ICONDIR: reserved 0, type 1 (2 is a cursor), the number of images.
    if (leRead16(data) != 0 || leRead16(data + 2) != 1) {
        check.fault = IconFault::notIcon;
        return check;
    }
    const std::uint32_t count = leRead16(data + 4);
    check.count = count;
    if (count == 0) {
        check.fault = IconFault::noImage;
        return check;
    }
    if (count > iconMaxImages) {
        check.fault = IconFault::tooManyImages;
        return check;
    }
    const std::uint64_t directoryEnd = 6 + 16ull * count;
    if (size < directoryEnd) {
        check.fault = IconFault::directoryCut;
        check.need = directoryEnd;
        return check;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint8_t* entry = data + 6 + 16 * index;
        IconImage& image = icon.images[index];
        image = IconImage{entry[0], entry[1], entry[2], entry[3], leRead16(entry + 4), leRead16(entry + 6),
                          leRead32(entry + 8), leRead32(entry + 12)};
        check.number = index + 1;
        if (image.size < 40) {
            check.fault = IconFault::imageTooSmall;
            check.need = image.size;
            return check;
        }
        if (image.offset < directoryEnd) {
            check.fault = IconFault::imageInDirectory;
            return check;
        }
        // Summed in 64 bits: offset 0xFFFFFFF0 plus size 0x40 would wrap to 0x30 in 32 bits and
        // pass the check below.
        const std::uint64_t end = std::uint64_t{image.offset} + image.size;
        if (end > size) {
            check.fault = IconFault::imageCut;
            check.need = end;
            return check;
        }
        static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
        const std::uint8_t* start = data + image.offset;
        bool isPng = true;
        // All eight bytes lie in the file, since the image has at least 40 bytes and its end was
        // checked above.
        for (int i = 0; i < 8; ++i)
            isPng = isPng && start[i] == png[i];
        if (!isPng && leRead32(start) != 40) {
            check.fault = IconFault::imageKind;
            return check;
        }
    }
    icon.count = count;
    // While the loop ran this named the entry in hand; 0 says that no single image is meant.
    check.number = 0;
    return check;
}
