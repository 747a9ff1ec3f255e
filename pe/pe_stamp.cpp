#include "pe_stamp.h"

#include "le_bytes.h"
#include "pe_checksum.h"
#include "pe_headers.h"
#include "resource_tree.h"

namespace {

PeHeaders g_layout;
PeHeaders g_written;  // the output, read back by the same rules
ResourceList g_resources;
std::uint8_t g_section[stampMaxResources];
// GRPICONDIR: 6 bytes, then 14 per image.
std::uint8_t g_group[6 + 14 * iconMaxImages];
std::uint8_t g_dialogSetting[1];

// The optional header's Subsystem: 3 for a console program.
constexpr std::uint16_t subsystemConsole = 3;
constexpr std::uint16_t resourceData = 10;  // RT_RCDATA

// Drops the leaves of one numeric type and name, in every language.
void dropResource(std::uint16_t type, std::uint16_t name)
{
    int kept = 0;
    for (int i = 0; i < g_resources.count; ++i) {
        const ResourceLeaf& leaf = g_resources.leaves[i];
        if (!leaf.type.named && leaf.type.id == type && !leaf.name.named && leaf.name.id == name)
            continue;
        g_resources.leaves[kept++] = leaf;
    }
    g_resources.count = kept;
}

PeRule g_rule = PeRule::none;

StampFault readInput(const std::uint8_t* input, std::size_t inputSize)
{
    const PeRead read = readPeHeaders(memorySource(input, inputSize), g_layout);
    g_rule = g_layout.rule;
    // The loader reads headers cut by the file's end as zeros; the tool
    // rewrites only whole ones.
    if (read != PeRead::notPe && !g_layout.headersInFile)
        return StampFault::cut;
    switch (read) {
    case PeRead::ok:
        // The loader takes alignments the format does not; a new section is
        // laid out only by power-of-two ones.
        if (g_layout.note == PeNote::alignment)
            return StampFault::badHeaders;
        return StampFault::none;
    case PeRead::notPe: return StampFault::notPe;
    case PeRead::truncated:
        return g_rule == PeRule::sectionOutsideFile ? StampFault::loaderRefuses : StampFault::cut;
    case PeRead::malformed: return StampFault::loaderRefuses;
    }
    return StampFault::badHeaders;
}

std::uint64_t alignUp(std::uint64_t value, std::uint32_t alignment)
{
    return (value + alignment - 1) & ~std::uint64_t{alignment - 1};
}

// Where a section's addresses end: its file data may run past its size in
// memory, and either is what a reader of rvas may map.
std::uint64_t sectionEnd(const PeSection& s)
{
    const std::uint32_t size = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
    return std::uint64_t{s.virtualAddress} + size;
}

bool isResourceName(const char* name)
{
    const char* expected = ".rsrc";
    for (int i = 0; i < 8; ++i) {
        const char want = i < 5 ? expected[i] : '\0';
        if (name[i] != want)
            return false;
    }
    return true;
}

// The icon's images as RT_ICON 1..n and their group as RT_GROUP_ICON 100.
bool addIcon(const IconFile& icon, const std::uint8_t* data)
{
    dropResourceType(g_resources, resourceIcon);
    dropResourceType(g_resources, resourceGroupIcon);
    lePut16(g_group, 0);
    lePut16(g_group + 2, 1);
    lePut16(g_group + 4, icon.count);
    for (std::uint32_t i = 0; i < icon.count; ++i) {
        const IconImage& image = icon.images[i];
        std::uint8_t* entry = g_group + 6 + 14 * i;
        entry[0] = image.width;
        entry[1] = image.height;
        entry[2] = image.colours;
        entry[3] = image.reserved;
        lePut16(entry + 4, image.planes);
        lePut16(entry + 6, image.bitCount);
        lePut32(entry + 8, image.size);
        lePut16(entry + 12, i + 1);
        if (!addResource(g_resources, resourceIcon, static_cast<std::uint16_t>(i + 1), stampLanguage,
                         data + image.offset, image.size))
            return false;
    }
    return addResource(g_resources, resourceGroupIcon, stampIconGroup, stampLanguage, g_group,
                       6 + 14 * icon.count);
}

}  // namespace

PeRule stampRule()
{
    return g_rule;
}

StampFault stampedImageIsDll(const std::uint8_t* input, std::size_t inputSize, bool& dll)
{
    dll = false;
    const StampFault fault = readInput(input, inputSize);
    dll = g_layout.dll;
    return fault;
}

StampFault stampImage(const std::uint8_t* input, std::size_t inputSize, const StampRequest& request,
                      std::uint8_t* output, std::size_t capacity, std::size_t& outputSize)
{
    outputSize = 0;
    if (inputSize > stampMaxImage)
        return StampFault::tooLarge;
    StampFault fault = readInput(input, inputSize);
    if (fault != StampFault::none)
        return fault;
    const PeHeaders& layout = g_layout;
    // The loader reads entries past a short optional header from the
    // section table's bytes; the tool writes only entries of the header.
    if (layout.directoryCount <= peDirectorySecurity ||
        layout.sectionTableAt < layout.directoryAt + 8 * (peDirectorySecurity + 1))
        return StampFault::badHeaders;
    // Any change to the file breaks its signature.
    if (layout.security.rva != 0 || layout.security.size != 0)
        return StampFault::signedImage;

    const ResourceRead read = readResources(input, inputSize, layout, g_resources);
    if (read == ResourceRead::unreadable)
        return StampFault::resourcesUnreadable;
    if (read == ResourceRead::tooMany)
        return StampFault::tooManyResources;
    if (request.icon != nullptr && !addIcon(*request.icon, request.iconData))
        return StampFault::tooManyResources;
    if (request.version != nullptr) {
        dropResourceType(g_resources, resourceVersion);
        if (!addResource(g_resources, resourceVersion, 1, stampLanguage, request.version,
                         static_cast<std::uint32_t>(request.versionSize)))
            return StampFault::tooManyResources;
    }
    if (request.failureDialog != StampDialog::keep) {
        if (leRead16(input + layout.optionalAt + 68) == subsystemConsole)
            return StampFault::dialogInConsoleProgram;
        dropResource(resourceData, failureDialogSettingId);
        g_dialogSetting[0] = request.failureDialog == StampDialog::on ? 1 : 0;
        if (!addResource(g_resources, resourceData, failureDialogSettingId, stampLanguage,
                         g_dialogSetting, 1))
            return StampFault::tooManyResources;
    }
    if (request.manifest != nullptr) {
        dropResourceType(g_resources, resourceManifest);
        if (!addResource(g_resources, resourceManifest, 1, stampLanguage, request.manifest,
                         static_cast<std::uint32_t>(request.manifestSize)))
            return StampFault::tooManyResources;
    }

    // Where the sections end, in the file and in memory.
    std::uint64_t fileEnd = layout.headersSize;
    // The headers are mapped first, at rva 0.
    std::uint64_t imageEnd = layout.headersSize;
    int lastInFile = -1, lastInMemory = -1;
    for (int i = 0; i < layout.sectionCount; ++i) {
        const PeSection& s = layout.sections[i];
        const std::uint64_t rawEnd = std::uint64_t{s.rawOffset} + s.rawSize;
        if (s.rawSize != 0 && rawEnd >= fileEnd)
            fileEnd = rawEnd, lastInFile = i;
        if (sectionEnd(s) >= imageEnd)
            imageEnd = sectionEnd(s), lastInMemory = i;
    }
    // Bytes after the last section (a symbol table, an appended payload)
    // have no place the new section could leave them.
    if (inputSize > fileEnd)
        return StampFault::trailingData;

    const std::uint32_t rva = layout.resources.rva;
    int target = -1;
    for (int i = 0; i < layout.sectionCount; ++i) {
        if (rva != 0 && layout.sections[i].virtualAddress == rva && isResourceName(layout.sections[i].name))
            target = i;
    }
    std::uint32_t sectionRva, rawAt, oldRaw = 0;
    int count = layout.sectionCount;
    if (target >= 0 && target == lastInFile && target == lastInMemory) {
        sectionRva = layout.sections[target].virtualAddress;
        rawAt = layout.sections[target].rawOffset;
        oldRaw = layout.sections[target].rawSize;
    } else {
        const std::uint64_t tableEnd = layout.sectionTableAt + 40ull * (count + 1);
        bool room = count < peMaxSections && tableEnd <= layout.headersSize;
        for (int i = 0; i < count; ++i) {
            if (layout.sections[i].rawSize != 0 && layout.sections[i].rawOffset < tableEnd)
                room = false;
        }
        if (!room)
            return StampFault::noRoomForSection;
        const std::uint64_t nextRva = alignUp(imageEnd, layout.sectionAlignment);
        const std::uint64_t nextRaw = alignUp(fileEnd, layout.fileAlignment);
        if (nextRva > 0x7FFFFFFF || nextRaw > stampMaxImage)
            return StampFault::tooLarge;
        sectionRva = static_cast<std::uint32_t>(nextRva);
        rawAt = static_cast<std::uint32_t>(nextRaw);
        target = count++;
    }

    std::size_t sectionSize;
    if (!writeResourceSection(g_resources, sectionRva, g_section, sizeof g_section, sectionSize))
        return StampFault::tooLarge;
    const std::uint64_t rawSize = alignUp(sectionSize, layout.fileAlignment);
    // No other section may share the new one's addresses, or the data
    // directory's rva would read another section's bytes.
    for (int i = 0; i < layout.sectionCount; ++i) {
        const PeSection& s = layout.sections[i];
        if (i != target && sectionEnd(s) > sectionRva && s.virtualAddress < sectionRva + rawSize)
            return StampFault::badHeaders;
    }
    const std::uint64_t total = std::uint64_t{rawAt} + rawSize;
    if (total > capacity)
        return StampFault::tooLarge;

    // The file up to the section, zeros to its place, the section, zeros
    // to the file alignment.
    const std::size_t kept = rawAt < inputSize ? rawAt : inputSize;
    for (std::size_t i = 0; i < kept; ++i)
        output[i] = input[i];
    for (std::size_t i = kept; i < total; ++i)
        output[i] = 0;
    for (std::size_t i = 0; i < sectionSize; ++i)
        output[rawAt + i] = g_section[i];

    std::uint8_t* header = output + layout.sectionTableAt + 40 * target;
    static const std::uint8_t name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        header[i] = name[i];
    lePut32(header + 8, static_cast<std::uint32_t>(sectionSize));
    lePut32(header + 12, sectionRva);
    lePut32(header + 16, static_cast<std::uint32_t>(rawSize));
    lePut32(header + 20, rawAt);
    for (int i = 24; i < 36; ++i)
        header[i] = 0;
    // Initialized data, readable.
    lePut32(header + 36, 0x40000040);
    lePut16(output + layout.peAt + 6, static_cast<std::uint32_t>(count));

    std::uint8_t* optional = output + layout.optionalAt;
    lePut32(output + layout.directoryAt + 8 * peDirectoryResources, sectionRva);
    lePut32(output + layout.directoryAt + 8 * peDirectoryResources + 4,
          static_cast<std::uint32_t>(sectionSize));
    // The image ends where its last section now does.
    std::uint64_t end = std::uint64_t{sectionRva} + sectionSize;
    for (int i = 0; i < layout.sectionCount; ++i) {
        const PeSection& s = layout.sections[i];
        if (i != target && sectionEnd(s) > end)
            end = sectionEnd(s);
    }
    lePut32(optional + 56, static_cast<std::uint32_t>(alignUp(end, layout.sectionAlignment)));
    lePut32(optional + 8, leRead32(optional + 8) - oldRaw + static_cast<std::uint32_t>(rawSize));
    // SizeOfStackReserve: 32 bits in PE32, 64 in PE32+, at the same place.
    if (request.stackReserve != 0) {
        lePut32(optional + 72, request.stackReserve);
        if (layout.plus)
            lePut32(optional + 76, 0);
    }
    const std::uint32_t checksumAt = static_cast<std::uint32_t>(layout.checksumOffset);
    lePut32(output + checksumAt, 0);
    lePut32(output + checksumAt, peChecksum(output, total, checksumAt));
    // Never a program the rules it was read by would refuse.
    if (readPeHeaders(memorySource(output, static_cast<std::size_t>(total)), g_written) !=
        PeRead::ok) {
        g_rule = g_written.rule;
        return StampFault::loaderRefuses;
    }
    outputSize = static_cast<std::size_t>(total);
    return StampFault::none;
}
