// An icon file (.ico) read as the build takes it: the header, a directory
// of images inside the file, and each image a bitmap or a PNG. Only the
// header, the directory and each image's first bytes are judged.
#pragma once

#include <cstddef>
#include <cstdint>

// A group entry names its image by a 16-bit id; far fewer already cover
// every size and depth a program icon has.
constexpr std::uint32_t iconMaxImages = 256;

enum class IconFault {
    none,
    tooShort,        // the file has `have` bytes
    notIcon,
    noImage,
    tooManyImages,   // count
    directoryCut,    // count, need, have
    imageTooSmall,   // number, count, need (the image's bytes)
    imageInDirectory,
    imageCut,        // number, count, need (its end), have
    imageKind,       // number, count
};


struct IconCheck {
    IconFault fault;
    std::uint32_t number;
    std::uint32_t count;
    std::uint64_t need;
    std::uint64_t have;
};

// The directory entry as the icon group repeats it, and where the image is.
struct IconImage {
    std::uint8_t width, height, colours, reserved;
    std::uint16_t planes, bitCount;
    std::uint32_t size, offset;
};

struct IconFile {
    std::uint32_t count;
    IconImage images[iconMaxImages];
};

IconCheck readIconFile(const std::uint8_t* data, std::size_t size, IconFile& icon);
