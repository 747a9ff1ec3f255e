// Bytes -> what launchstamp reads: the first byte picks the reader. An icon
// file, a manifest, a program to stamp, a command line (NUL-separated
// arguments), or a version block as the launch check reads it back. Whatever the bytes, each reader must stop, write nothing past
// its buffers (the sanitizers watch), and keep its promises: an icon taken
// has every image inside the input; a manifest refused says why in one
// line; a stamped image reads back as a PE file whose resource directory
// holds what was given, with a correct checksum; a command taken names
// only arguments it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "icon_file.h"
#include "le_bytes.h"
#include "manifest_check.h"
#include "pe_checksum.h"
#include "pe_headers.h"
#include "pe_stamp.h"
#include "resource_tree.h"
#include "stamp_command.h"
#include "version_read.h"

namespace {

void fuzzIcon(const std::uint8_t* data, std::size_t size)
{
    static IconFile icon;
    const IconCheck check = readIconFile(data, size, icon);
    if (check.fault != IconFault::none) {
        FUZZ_CHECK(icon.count == 0);
        return;
    }
    FUZZ_CHECK(icon.count >= 1 && icon.count <= iconMaxImages);
    for (std::uint32_t i = 0; i < icon.count; ++i) {
        FUZZ_CHECK(icon.images[i].size >= 40);
        FUZZ_CHECK(std::uint64_t{icon.images[i].offset} + icon.images[i].size <= size);
    }
}

void fuzzManifest(const std::uint8_t* data, std::size_t size)
{
    static ManifestCheck check;
    checkManifestText(data, size, check);
    const std::size_t length = strnlen(check.complaint, sizeof check.complaint);
    FUZZ_CHECK(length < sizeof check.complaint);
    FUZZ_CHECK((check.fault == ManifestFault::notXml) == (length > 0));
    FUZZ_CHECK(std::memchr(check.complaint, '\n', length) == nullptr);
    // A manifest taken has its root's name in it.
    if (check.fault == ManifestFault::none) {
        bool named = false;
        for (std::size_t at = 0; at + 8 <= size && !named; ++at)
            named = std::memcmp(data + at, "assembly", 8) == 0;
        FUZZ_CHECK(named);
    }
}

std::uint8_t g_output[stampOutputCapacity];

void fuzzStamp(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t version[] = "version block bytes";
    static const std::uint8_t manifest[] = "<assembly/>";
    StampRequest request{};
    request.version = version;
    request.versionSize = sizeof version;
    request.manifest = manifest;
    request.manifestSize = sizeof manifest;
    std::size_t outputSize;
    if (stampImage(data, size, request, g_output, sizeof g_output, outputSize) != StampFault::none) {
        FUZZ_CHECK(outputSize == 0);
        return;
    }
    FUZZ_CHECK(outputSize <= sizeof g_output);
    static PeHeaders layout;
    FUZZ_CHECK(readPeHeaders(memorySource(g_output, outputSize), layout) == PeRead::ok);
    const std::uint32_t checksumAt = static_cast<std::uint32_t>(layout.checksumOffset);
    FUZZ_CHECK(leRead32(g_output + checksumAt) == peChecksum(g_output, outputSize, checksumAt));
    static ResourceList list;
    FUZZ_CHECK(readResources(g_output, outputSize, layout, list) == ResourceRead::ok);
    int found = 0;
    for (int i = 0; i < list.count; ++i) {
        const ResourceLeaf& leaf = list.leaves[i];
        if (leaf.type.named || leaf.name.named || leaf.name.id != 1)
            continue;
        if (leaf.type.id == resourceVersion && leaf.size == sizeof version &&
            std::memcmp(leaf.data, version, sizeof version) == 0)
            ++found;
        if (leaf.type.id == resourceManifest && leaf.size == sizeof manifest &&
            std::memcmp(leaf.data, manifest, sizeof manifest) == 0)
            ++found;
    }
    FUZZ_CHECK(found == 2);
}

void fuzzCommand(const std::uint8_t* data, std::size_t size)
{
    static char text[4097];
    static char* argv[65];
    const std::size_t length = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, length);
    text[length] = '\0';
    int argc = 0;
    argv[argc++] = const_cast<char*>("launchstamp");
    for (std::size_t at = 0; at < length && argc < 64;) {
        argv[argc++] = text + at;
        at += std::strlen(text + at) + 1;
    }
    argv[argc] = nullptr;
    static StampCommand command;
    parseStampCommand(argc, argv, command);
    auto given = [&](const char* value) {
        if (value == nullptr)
            return true;
        for (int i = 1; i < argc; ++i)
            if (argv[i] == value)
                return true;
        return false;
    };
    FUZZ_CHECK(strnlen(command.complaint, sizeof command.complaint) < sizeof command.complaint);
    if (command.mode == StampMode::stamp) {
        FUZZ_CHECK(command.input != nullptr && command.output != nullptr);
        FUZZ_CHECK(given(command.input) && given(command.output));
        for (const char* value : command.values)
            FUZZ_CHECK(given(value));
    }
}

// A version block read back: each text found lies inside the input.
void fuzzVersion(const std::uint8_t* data, std::size_t size)
{
    static VersionRead version;
    if (!readVersionBlock(data, size, version))
        return;
    for (int k = 0; k < versionKeyCount; ++k) {
        if (version.units[k] == nullptr)
            continue;
        FUZZ_CHECK(version.units[k] >= data);
        FUZZ_CHECK(static_cast<std::size_t>(version.units[k] - data) + 2 * version.lengths[k] <= size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 5) {
    case 0: fuzzIcon(data + 1, size - 1); break;
    case 1: fuzzManifest(data + 1, size - 1); break;
    case 2: fuzzStamp(data + 1, size - 1); break;
    case 3: fuzzCommand(data + 1, size - 1); break;
    case 4: fuzzVersion(data + 1, size - 1); break;
    }
    return 0;
}
