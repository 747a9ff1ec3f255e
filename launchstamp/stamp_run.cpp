#include "stamp_run.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "icon_file.h"
#include "identity_text.h"
#include "manifest_check.h"
#include "pe_headers.h"
#include "pe_stamp.h"
#include "resource_tree.h"
#include "stack_size.h"
#include "stamp_command.h"
#include "stamp_files.h"
#include "stamp_messages.h"
#include "version_block.h"

#ifndef LAUNCHER_PROJECT_VERSION
#error "the build names the project's version (the file VERSION)"
#endif

namespace {

constexpr int statusRefused = 1;
constexpr int statusUsage = 2;
// The build's icon is a few dozen KiB; a 256-pixel PNG set fits many times.
constexpr std::size_t iconCapacity = 4u << 20;
// Manifests are a few KiB of XML.
constexpr std::size_t manifestCapacity = manifestMaxSize;
// A name for OriginalFilename: Windows' own limit for one path component.
constexpr std::size_t fileNameCapacity = 255;

std::uint8_t g_input[stampMaxImage + 1];
std::uint8_t g_output[stampOutputCapacity];
std::uint8_t g_icon[iconCapacity];
std::uint8_t g_manifest[manifestCapacity];
std::uint8_t g_version[versionBlockCapacity];
IconFile g_iconFile;
std::uint16_t g_units[versionKeyCount][identityUnitCapacity];
std::uint16_t g_nameUnits[2][identityUnitCapacity];

int refuse(const char* format, ...)
{
    va_list list;
    va_start(list, format);
    std::vfprintf(stderr, format, list);
    va_end(list);
    return statusRefused;
}

// The reason a file given could not be read, or null for one that was.
const char* readReason(FileRead read, char* buffer, std::size_t capacity, std::size_t limit)
{
    switch (read) {
    case FileRead::ok: return nullptr;
    case FileRead::missing: return stampwhy::missing;
    case FileRead::folder: return stampwhy::folder;
    case FileRead::empty: return stampwhy::empty;
    case FileRead::unreadable: return stampwhy::unreadable;
    case FileRead::tooLarge:
        std::snprintf(buffer, capacity, stampwhy::tooLarge, static_cast<unsigned long>(limit),
                      static_cast<unsigned long>(limit - 1));
        return buffer;
    }
    return stampwhy::unreadable;
}

void iconReason(const IconCheck& c, char* out, std::size_t capacity)
{
    const unsigned long long need = c.need, have = c.have;
    switch (c.fault) {
    case IconFault::none: out[0] = '\0'; break;
    case IconFault::tooShort: std::snprintf(out, capacity, stampwhy::iconShort, have); break;
    case IconFault::notIcon: std::snprintf(out, capacity, "%s", stampwhy::iconNot); break;
    case IconFault::noImage: std::snprintf(out, capacity, "%s", stampwhy::iconNoImage); break;
    case IconFault::tooManyImages:
        std::snprintf(out, capacity, stampwhy::iconTooMany, c.count, iconMaxImages);
        break;
    case IconFault::directoryCut:
        std::snprintf(out, capacity, stampwhy::iconDirectoryCut, c.count, need, have);
        break;
    case IconFault::imageTooSmall:
        std::snprintf(out, capacity, stampwhy::iconImageSmall, c.number, c.count, need);
        break;
    case IconFault::imageInDirectory:
        std::snprintf(out, capacity, stampwhy::iconImageInDirectory, c.number, c.count);
        break;
    case IconFault::imageCut:
        std::snprintf(out, capacity, stampwhy::iconImageCut, c.number, c.count, need, have);
        break;
    case IconFault::imageKind:
        std::snprintf(out, capacity, stampwhy::iconImageKind, c.number, c.count);
        break;
    }
}

const char* stampReason(StampFault fault, char* buffer, std::size_t capacity)
{
    switch (fault) {
    case StampFault::none: return "";
    case StampFault::notPe: return stampwhy::notPe;
    case StampFault::cut: return stampwhy::cut;
    case StampFault::badHeaders: return stampwhy::badHeaders;
    case StampFault::loaderRefuses:
        std::snprintf(buffer, capacity, stampwhy::loaderRefuses, peRuleText(stampRule()));
        return buffer;
    case StampFault::signedImage: return stampwhy::signedImage;
    case StampFault::resourcesUnreadable: return stampwhy::resourcesUnreadable;
    case StampFault::tooManyResources:
        std::snprintf(buffer, capacity, stampwhy::tooManyResources, resourceMaxLeaves);
        return buffer;
    case StampFault::trailingData: return stampwhy::trailingData;
    case StampFault::noRoomForSection: return stampwhy::noRoom;
    case StampFault::dialogInConsoleProgram: return stampwhy::consoleDialog;
    case StampFault::tooLarge:
        std::snprintf(buffer, capacity, stampwhy::stampedTooLarge,
                      static_cast<unsigned long>(stampOutputCapacity));
        return buffer;
    }
    return stampwhy::badHeaders;
}

// One text of the version block judged; false after its refusal.
bool judgeText(const char* option, const char* text, std::uint16_t (&units)[identityUnitCapacity],
               std::size_t& length)
{
    const TextCheck check = checkIdentityText(text, units, length);
    switch (check.fault) {
    case TextFault::none: return true;
    case TextFault::tooLong: refuse(stampmsg::textTooLong, option, static_cast<unsigned long>(check.byte),
               static_cast<unsigned long>(identityTextCapacity)); break;
    case TextFault::notUtf8: refuse(stampmsg::textNotUtf8, option, static_cast<unsigned long>(check.byte)); break;
    case TextFault::control: refuse(stampmsg::textControl, option, static_cast<unsigned long>(check.byte)); break;
    }
    return false;
}

const char* given(const StampCommand& command, StampOption option)
{
    const char* value = command.values[static_cast<int>(option)];
    return value != nullptr ? value : "";
}

}  // namespace

int runStamp(int argc, char** argv)
{
    static StampCommand command;
    parseStampCommand(argc, argv, command);
    if (command.mode == StampMode::help) {
        std::fputs(stampmsg::usage, stdout);
        return 0;
    }
    if (command.mode == StampMode::version) {
        std::printf(stampmsg::version, LAUNCHER_PROJECT_VERSION);
        return 0;
    }
    if (command.mode == StampMode::usage) {
        std::fputs(command.complaint, stderr);
        return statusUsage;
    }
    char reason[512];
    const char* const input = command.input;
    const char* const output = command.output;

    // The program: read whole, never written.
    std::size_t inputSize;
    const char* why = readReason(readWholeFile(input, g_input, sizeof g_input, inputSize), reason,
                                 sizeof reason, sizeof g_input);
    if (why != nullptr)
        return refuse(stampmsg::program, input, why);
    bool dll = false;
    StampFault fault = stampedImageIsDll(g_input, inputSize, dll);
    if (fault != StampFault::none)
        return refuse(stampmsg::program, input, stampReason(fault, reason, sizeof reason));

    StampRequest request{};
    const char* iconPath = command.values[static_cast<int>(StampOption::icon)];
    if (iconPath != nullptr) {
        std::size_t size;
        why = readReason(readWholeFile(iconPath, g_icon, sizeof g_icon, size), reason,
                         sizeof reason, sizeof g_icon);
        if (why != nullptr)
            return refuse(stampmsg::icon, iconPath, why);
        const IconCheck check = readIconFile(g_icon, size, g_iconFile);
        if (check.fault != IconFault::none) {
            iconReason(check, reason, sizeof reason);
            return refuse(stampmsg::icon, iconPath, reason);
        }
        request.icon = &g_iconFile;
        request.iconData = g_icon;
    }

    // The version block, in the build's order: the version, then the texts.
    const char* version = given(command, StampOption::productVersion);
    std::uint16_t numbers[4] = {0, 0, 0, 0};
    if (version[0] != '\0' && !parseProductVersion(version, numbers))
        return refuse(stampmsg::badVersion);
    static const StampOption textOptions[] = {StampOption::productName, StampOption::companyName,
                                              StampOption::fileDescription, StampOption::copyright};
    std::size_t lengths[4];
    for (int i = 0; i < 4; ++i) {
        if (!judgeText(stampOptionName(textOptions[i]), given(command, textOptions[i]), g_units[i],
                       lengths[i]))
            return statusRefused;
    }
    const bool wantVersion = version[0] != '\0' || lengths[0] != 0 || lengths[1] != 0 ||
                             lengths[2] != 0 || lengths[3] != 0;

    const char* manifestPath = command.values[static_cast<int>(StampOption::manifest)];
    if (manifestPath != nullptr) {
        std::size_t size;
        why = readReason(readWholeFile(manifestPath, g_manifest, sizeof g_manifest, size), reason,
                         sizeof reason, sizeof g_manifest);
        if (why != nullptr)
            return refuse(stampmsg::manifest, manifestPath, why);
        static ManifestCheck check;
        checkManifestText(g_manifest, size, check);
        if (check.fault != ManifestFault::none)
            return refuse(stampmsg::manifest, manifestPath,
                          manifestReason(check, reason, sizeof reason));
        if (dll)
            return refuse(stampmsg::program, input, stampwhy::dllManifest);
        request.manifest = g_manifest;
        request.manifestSize = size;
    }
    const char* stackSize = command.values[static_cast<int>(StampOption::stackSize)];
    if (stackSize != nullptr) {
        static PeHeaders headers;
        const int bits =
            readPeHeaders(memorySource(g_input, inputSize), headers) == PeRead::ok && !headers.plus
                ? 32
                : 64;
        const StackSizeFault sizeFault = parseStackSize(stackSize, bits, request.stackReserve);
        if (sizeFault == StackSizeFault::notASize)
            return refuse(stampmsg::badStackSize, stackSizeFaultText(sizeFault));
        if (dll)
            return refuse(stampmsg::program, input, stampwhy::dllStackSize);
        if (sizeFault != StackSizeFault::none)
            return refuse(stampmsg::program, input, stampwhy::stackPast32Bits);
    }
    const char* dialog = command.values[static_cast<int>(StampOption::failureDialog)];
    if (dialog != nullptr) {
        if (std::strcmp(dialog, "on") == 0)
            request.failureDialog = StampDialog::on;
        else if (std::strcmp(dialog, "off") == 0)
            request.failureDialog = StampDialog::off;
        else
            return refuse(stampmsg::badFailureDialog);
        if (dll)
            return refuse(stampmsg::program, input, stampwhy::dllDialog);
    }
    if (request.icon == nullptr && !wantVersion && request.manifest == nullptr &&
        request.stackReserve == 0 && request.failureDialog == StampDialog::keep) {
        std::fputs(stampmsg::nothingToStamp, stderr);
        return statusUsage;
    }
    if (sameFile(input, output))
        return refuse(stampmsg::output, output, stampwhy::outputIsInput);

    if (wantVersion) {
        // The build's rules: version 0.0.0.0 when none is given, the file
        // description the product name when empty; the file's names are
        // the output's own (InternalName without what follows its first dot).
        const char* versionText = version[0] != '\0' ? version : "0.0.0.0";
        std::size_t versionLength;
        checkIdentityText(versionText, g_units[4], versionLength);
        const char* fileName = pathBaseName(output);
        std::size_t nameLength, internalLength;
        const TextCheck name = checkIdentityText(fileName, g_nameUnits[0], nameLength);
        if (name.fault != TextFault::none || std::strlen(fileName) > fileNameCapacity) {
            std::snprintf(reason, sizeof reason, stampwhy::outputName,
                          static_cast<unsigned>(fileNameCapacity));
            return refuse(stampmsg::output, output, reason);
        }
        internalLength = 0;
        while (internalLength < nameLength && g_nameUnits[0][internalLength] != '.')
            ++internalLength;
        const std::size_t descriptionAt = lengths[2] != 0 ? 2 : 0;
        const VersionText texts[versionKeyCount] = {
            {g_units[1], lengths[1]},                          // CompanyName
            {g_units[descriptionAt], lengths[descriptionAt]},  // FileDescription
            {g_units[4], versionLength},                       // FileVersion
            {g_nameUnits[0], internalLength},                  // InternalName
            {g_units[3], lengths[3]},                          // LegalCopyright
            {g_nameUnits[0], nameLength},                      // OriginalFilename
            {g_units[0], lengths[0]},                          // ProductName
            {g_units[4], versionLength},                       // ProductVersion
        };
        std::size_t blockSize;
        if (!writeVersionBlock(numbers, dll ? 2 : 1, texts, g_version, sizeof g_version, blockSize))
            return refuse(stampmsg::program, input, stampwhy::badHeaders);
        request.version = g_version;
        request.versionSize = blockSize;
    }

    std::size_t outputSize;
    fault = stampImage(g_input, inputSize, request, g_output, sizeof g_output, outputSize);
    if (fault != StampFault::none)
        return refuse(stampmsg::program, input, stampReason(fault, reason, sizeof reason));
    char failure[300];
    if (!replaceFile(output, g_output, outputSize, failure, sizeof failure)) {
        std::snprintf(reason, sizeof reason, stampwhy::outputFailed, failure);
        return refuse(stampmsg::output, output, reason);
    }
    return 0;
}
