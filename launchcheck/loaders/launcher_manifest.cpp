#include "launcher_manifest.h"

#include <cstdio>

#include "report.h"

namespace {

// Manifests are a few KiB; one this size is read no further.
constexpr std::size_t manifestCapacity = 65536;
char g_manifest[manifestCapacity];

}  // namespace

LauncherManifest readLauncherManifest(const ByteSource& source, const PeHeaders& headers)
{
    LauncherManifest manifest = {};
    manifest.codePage = ManifestCodePage::system;
    PeResourceData data;
    manifest.find = findPeResource(source, headers, peResourceManifest, peManifestOfProgram, data);
    if (manifest.find != PeResourceFind::found)
        return manifest;
    manifest.size = data.size;
    manifest.tooLarge = data.size > manifestCapacity;
    manifest.cut = !manifest.tooLarge && !source.read(source, data.offset, g_manifest, data.size);
    if (!manifest.tooLarge && !manifest.cut)
        manifest.codePage = manifestCodePage(g_manifest, data.size);
    return manifest;
}

void reportLauncherManifest(const LauncherManifest& manifest)
{
    if (manifest.find == PeResourceFind::missing)
        return;
    if (manifest.find == PeResourceFind::unreadable) {
        reportFact("manifest", "unreadable: its resource entries point outside the file");
        return;
    }
    if (manifest.cut) {
        reportFact("manifest", "unreadable: the file ends inside it");
        return;
    }
    char size[80];
    std::snprintf(size, sizeof size, "%lu bytes", static_cast<unsigned long>(manifest.size));
    if (manifest.tooLarge) {
        std::snprintf(size, sizeof size, "%lu bytes, more than the %lu the check reads",
                      static_cast<unsigned long>(manifest.size),
                      static_cast<unsigned long>(manifestCapacity));
        reportFact("manifest", size);
        return;
    }
    reportFact("manifest", size);
    switch (manifest.codePage) {
    case ManifestCodePage::utf8:
        reportFact("code page", "UTF-8, as its manifest chooses: on Windows 10 version 1903 and "
                                "later every ANSI call of the launcher is UTF-8, its own path "
                                "whole whatever letters it holds");
        break;
    case ManifestCodePage::system:
        reportFact("code page", "the system's ANSI code page (the manifest chooses none)");
        break;
    case ManifestCodePage::other:
        reportFact("code page", "the one its manifest's activeCodePage names, not UTF-8");
        break;
    }
}

bool launcherFileChoosesUtf8(const wchar_t* path)
{
    std::FILE* file = _wfopen(path, L"rb");
    if (file == nullptr)
        return false;
    ByteSource source;
    static PeHeaders headers;
    bool utf8 = fileSource(file, source) && readPeHeaders(source, headers) == PeRead::ok &&
                readLauncherManifest(source, headers).codePage == ManifestCodePage::utf8;
    std::fclose(file);
    return utf8;
}
