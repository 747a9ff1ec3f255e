// Writes a program's or library's resources anew: the icon, the version
// block and the manifest given replace the file's own (every other
// resource is kept), in a fresh .rsrc section. That section takes the place
// of the file's resource section when it is the last one, and is otherwise
// appended after the last; the data directory, the section count, the image
// and initialized-data sizes and the checksum follow. The input is left as
// it is; the output is a new image in a buffer of the caller's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "failure_dialog_setting.h"
#include "icon_file.h"
#include "pe_headers.h"

// Large enough for any launcher or bridge, with room to spare for a runtime
// someone links statically; a stated limit, since every buffer is fixed.
constexpr std::size_t stampMaxImage = 16u << 20;
// The new resource section: an icon file, a manifest and a version block at
// their limits, plus what the file held already.
constexpr std::size_t stampMaxResources = 12u << 20;
constexpr std::size_t stampOutputCapacity = stampMaxImage + stampMaxResources + 65536;

enum class StampFault {
    none,
    notPe,
    cut,
    badHeaders,
    loaderRefuses,  // a rule of the loader's: stampRule names it
    signedImage,
    resourcesUnreadable,
    tooManyResources,
    trailingData,
    noRoomForSection,
    tooLarge,
    dialogInConsoleProgram,
};

enum class StampDialog { keep, off, on };

struct StampRequest {
    const IconFile* icon;           // null: the file's own icon stays
    const std::uint8_t* iconData;   // the icon file the images stand in
    const std::uint8_t* version;    // null: the file's own version block stays
    std::size_t versionSize;
    const std::uint8_t* manifest;   // null: the file's own manifest stays
    std::size_t manifestSize;
    std::uint32_t stackReserve;     // SizeOfStackReserve in bytes; 0: the file's own stays
    StampDialog failureDialog;      // the failure box's setting; keep: the file's own stays
};

constexpr std::uint16_t stampLanguage = 1033;  // US English, as the build's resources
constexpr std::uint16_t stampIconGroup = 100;

StampFault stampImage(const std::uint8_t* input, std::size_t inputSize, const StampRequest& request,
                      std::uint8_t* output, std::size_t capacity, std::size_t& outputSize);

// The loader's rule behind the last loaderRefuses.
PeRule stampRule();

// Whether the image is a DLL, for the caller's checks before stamping (a
// library takes no manifest).
StampFault stampedImageIsDll(const std::uint8_t* input, std::size_t inputSize, bool& dll);
