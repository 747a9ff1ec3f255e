#include "launcher_manifest.h"

#include <cstdio>

#include "manifest_code_page.h"
#include "pe_resources.h"
#include "report.h"

namespace {

// Manifests are a few KiB; one this size is read no further.
constexpr std::size_t manifestCapacity = 65536;
char g_manifest[manifestCapacity];

}  // namespace

bool reportLauncherManifest(const ByteSource& source, const PeHeaders& headers)
{
    PeResourceData data;
    switch (findPeResource(source, headers, peResourceManifest, peManifestOfProgram, data)) {
    case PeResourceFind::missing:
        return false;
    case PeResourceFind::unreadable:
        reportFact("manifest", "unreadable: its resource entries point outside the file");
        return false;
    case PeResourceFind::found:
        break;
    }
    char size[80];
    if (data.size > manifestCapacity) {
        std::snprintf(size, sizeof size, "%lu bytes, more than the %lu the check reads",
                      static_cast<unsigned long>(data.size),
                      static_cast<unsigned long>(manifestCapacity));
        reportFact("manifest", size);
        return false;
    }
    if (!source.read(source, data.offset, g_manifest, data.size)) {
        reportFact("manifest", "unreadable: the file ends inside it");
        return false;
    }
    std::snprintf(size, sizeof size, "%lu bytes", static_cast<unsigned long>(data.size));
    reportFact("manifest", size);
    switch (manifestCodePage(g_manifest, data.size)) {
    case ManifestCodePage::utf8:
        reportFact("code page", "UTF-8, as its manifest chooses: on Windows 10 version 1903 and "
                                "later every ANSI call of the launcher is UTF-8, its own path "
                                "whole whatever letters it holds");
        return true;
    case ManifestCodePage::system:
        reportFact("code page", "the system's ANSI code page (the manifest chooses none)");
        break;
    case ManifestCodePage::other:
        reportFact("code page", "the one its manifest's activeCodePage names, not UTF-8");
        break;
    }
    return false;
}
