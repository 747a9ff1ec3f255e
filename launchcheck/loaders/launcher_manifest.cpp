/*
 * Finds the manifest Windows would apply to a program, has it judged, and reports its source, size
 * and code page. readLauncherManifest tries the program's resource, then the file beside it, and
 * passes a text it could read whole to judgeManifest, whose verdict reportLauncherManifest turns
 * into lines. The bytes stay in one static buffer that launcherManifestText hands out, so a new
 * read replaces what an earlier caller was given. Because buffer and judging state are shared,
 * only one read may run at a time.
 */
#include "launcher_manifest.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "report.h"
#include "warnings.h"

namespace {

// Read up to the tools' one limit: one that size or larger is read no
// further, as the build and the stamping tool refuse it.
constexpr std::size_t manifestCapacity = manifestMaxSize;
char g_manifest[manifestCapacity];
bool g_manifestWhole;
std::size_t g_manifestSize;
// The program's path and ".manifest".
wchar_t g_besidePath[32768 + 16];
ManifestCheck g_check;

// The manifest read whole: the side-by-side parser's verdict first, and the
// settings only from one it takes (Windows reads none from one it refuses,
// and Wine, failing to parse it, runs the program in the ANSI code page).
void judgeManifest(const char* text, std::size_t size, LauncherManifest& manifest)
{
    checkManifestText(reinterpret_cast<const std::uint8_t*>(text), size, g_check);
    manifest.fault = g_check.fault;
    const char* reason = manifestReason(g_check, manifest.reason, sizeof manifest.reason);
    // manifestReason may answer with another string than the buffer it was lent. That one is
    // copied so that the record holds its own text, and the test keeps snprintf from copying the
    // buffer onto itself.
    if (reason != manifest.reason)
        std::snprintf(manifest.reason, sizeof manifest.reason, "%s", reason);
    manifest.codePage = manifest.fault == ManifestFault::none ? manifestCodePage(text, size)
                                                              : ManifestCodePage::system;
}

bool openBeside(const wchar_t* programPath, std::FILE*& file)
{
    file = nullptr;
    std::size_t length = std::wcslen(programPath);
    const wchar_t suffix[] = L".manifest";
    // The suffix counts 10 wide characters with its NUL, so a path of up to 32774 fits into the
    // 32784 of g_besidePath; for a longer one no file beside it is looked for.
    if (length + sizeof suffix / sizeof suffix[0] > sizeof g_besidePath / sizeof g_besidePath[0])
        return false;
    std::wmemcpy(g_besidePath, programPath, length);
    std::wmemcpy(g_besidePath + length, suffix, sizeof suffix / sizeof suffix[0]);
    file = _wfopen(g_besidePath, L"rb");
    return file != nullptr;
}

void readBeside(std::FILE* file, LauncherManifest& manifest)
{
    manifest.from = ManifestFrom::beside;
    std::size_t got = std::fread(g_manifest, 1, manifestCapacity, file);
    manifest.size = static_cast<std::uint32_t>(got);
    // A full buffer means the file has manifestMaxSize bytes or more, while one byte less is taken
    // as the whole text. For a larger file, size holds the bytes read and not the file's length.
    manifest.tooLarge = got == manifestCapacity;
    if (!manifest.tooLarge) {
        g_manifestWhole = true;
        g_manifestSize = got;
        judgeManifest(g_manifest, got, manifest);
    }
}

}  // namespace

LauncherManifest readLauncherManifest(const ByteSource& source, const PeHeaders& headers,
                                      const wchar_t* programPath)
{
    LauncherManifest manifest = {};
    manifest.codePage = ManifestCodePage::system;
    // Cleared before any step can fail, so that launcherManifestText does not give the text of an
    // earlier program after a read that brought none.
    g_manifestWhole = false;
    std::FILE* beside = nullptr;
    // Opened before the resource is looked up, because besideIgnored has to tell of this file even
    // when the program has a manifest of its own.
    openBeside(programPath, beside);
    PeResourceData data;
    manifest.find = findPeResource(source, headers, peResourceManifest, peManifestOfProgram, data);
    if (manifest.find == PeResourceFind::found) {
        manifest.from = ManifestFrom::program;
        manifest.besideIgnored = beside != nullptr;
        manifest.size = data.size;
        manifest.tooLarge = data.size >= manifestCapacity;
        // The size is tested first, so a read is tried only when the resource fits into
        // g_manifest. A read that fails may leave part of the text there, and g_manifestWhole,
        // still false, keeps it from callers.
        manifest.cut = !manifest.tooLarge && !source.read(source, data.offset, g_manifest, data.size);
        if (!manifest.tooLarge && !manifest.cut) {
            g_manifestWhole = true;
            g_manifestSize = data.size;
            judgeManifest(g_manifest, data.size, manifest);
        }
    } else if (manifest.find == PeResourceFind::missing && beside != nullptr) {
        // Only a resource that is missing leads here; one that is unreadable leaves from at none,
        // and the file beside the program is closed unread.
        readBeside(beside, manifest);
    }
    if (beside != nullptr)
        std::fclose(beside);
    return manifest;
}

const char* launcherManifestText(std::size_t& size)
{
    size = g_manifestWhole ? g_manifestSize : 0;
    return g_manifestWhole ? g_manifest : nullptr;
}

void reportLauncherManifest(const LauncherManifest& manifest)
{
    // Tested before from, which is still none in this case and would end the report without a
    // line.
    if (manifest.find == PeResourceFind::unreadable) {
        reportFact("manifest", "unreadable: its resource entries point outside the file");
        return;
    }
    if (manifest.from == ManifestFrom::none)
        return;
    if (manifest.cut) {
        reportFact("manifest", "unreadable: the file ends inside it");
        return;
    }
    // The program's own reads as it always has: its size alone.
    const char* from = manifest.from == ManifestFrom::program
                           ? ""
                           : ", from the file beside it, which the loader reads for a program "
                             "without one of its own";
    char size[200];
    std::snprintf(size, sizeof size, "%lu bytes%s", static_cast<unsigned long>(manifest.size), from);
    if (manifest.tooLarge) {
        std::snprintf(size, sizeof size, "more than the %lu bytes the tools read%s",
                      static_cast<unsigned long>(manifestCapacity - 1), from);
        reportFact("manifest", size);
        return;
    }
    reportFact("manifest", size);
    if (manifest.besideIgnored)
        reportNote("(a .manifest file lies beside it too: the loader passes it over, as the "
                   "program has its own)");
    // Has to come before the general fault test below, which would catch these faults as well and
    // report a program that Windows does not start.
    if (manifestIgnored(manifest.fault)) {
        char text[sizeof manifest.reason + 160];
        std::snprintf(text, sizeof text, "the loader ignores this program's manifest%s: %s",
                      manifest.from == ManifestFrom::program ? "" : " beside it", manifest.reason);
        reportWarning(text);
        reportFact("code page", "none read: the loader reads no setting from a manifest it "
                                "ignores (Wine runs the program in the system's ANSI code page)");
        return;
    }
    if (manifest.fault != ManifestFault::none) {
        char text[sizeof manifest.reason + 160];
        char escaped[sizeof text];
        escapeInto(manifest.reason, std::strlen(manifest.reason), escaped, sizeof escaped);
        std::snprintf(text, sizeof text,
                      "Windows would not start this program: its manifest%s is not one Windows "
                      "takes: %s",
                      manifest.from == ManifestFrom::program ? "" : " beside it", escaped);
        reportWarning(text);
        reportFact("code page", "none read: Windows reads no setting from a manifest it refuses "
                                "(Wine, failing to parse it, runs the program in the system's "
                                "ANSI code page)");
        return;
    }
    switch (manifest.codePage) {
    case ManifestCodePage::utf8:
        reportFact("code page", "UTF-8, as its manifest chooses: on Windows 10 version 1903 and "
                                "later every ANSI call of the launcher is UTF-8, its own path "
                                "whole whatever letters it holds");
        break;
    case ManifestCodePage::system:
        reportFact("code page", "the system's ANSI code page (the manifest chooses none)");
        break;
    case ManifestCodePage::ignored:
        reportFact("code page", "the system's ANSI code page: the manifest's activeCodePage is "
                                "not in the namespace the loader reads it in");
        reportValue("write it as", "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/"
                                   "WindowsSettings\">UTF-8</activeCodePage>");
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
    // The tests stop at the first failure, so the manifest is looked for only with valid headers.
    // Once it is, the bytes launcherManifestText gives are those of this program.
    bool utf8 = fileSource(file, source) && readPeHeaders(source, headers) == PeRead::ok &&
                readLauncherManifest(source, headers, path).codePage == ManifestCodePage::utf8;
    std::fclose(file);
    return utf8;
}
