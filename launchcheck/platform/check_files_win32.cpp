// Windows: GetModuleFileNameA reports the full path name the program was
// started under, which GetFullPathNameA gives without starting it. The
// check's own argument is read as wide text: its ANSI form has already lost
// what the code page lacks.
#include "check_files.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "launch_settings.h"
#include "launcher_manifest.h"
#include "platform/ansi_path_win32.h"
#include "path_report.h"
#include "report.h"

// The C runtime's wide argument vector, as a wide entry point receives it.
struct WideStartupInfo {
    int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand,
                              WideStartupInfo* startup);

namespace {

// launcherPath fills this shared state, and the questions and reports about the launcher answer
// from it, so it has to run before them. The lossy buffer allows two ANSI bytes for each wide
// character.
wchar_t g_wideGiven[widePathCapacity];
wchar_t g_widePath[widePathCapacity];
char g_lossyLongForm[widePathCapacity * 2];
AnsiPathForm g_form = AnsiPathForm::longForm;
// A launcher whose manifest chooses UTF-8 names itself by its long form in
// UTF-8 (three bytes at most for each wide character).
bool g_utf8 = false;
char g_utf8Form[widePathCapacity * 3];

// The check's argument at index in wide text; the ANSI one converted when
// the runtime gives none.
const wchar_t* wideArgument(const char* given, int index)
{
    int argc = 0;
    wchar_t** argv = nullptr;
    wchar_t** environment = nullptr;
    // A zero new mode keeps malloc from calling the new handler when it fails.
    WideStartupInfo startup = {0};
    // Index 0 is the program itself, so only indexes from 1 up name an argument. Expansion is off
    // (the 0 above), which leaves wildcards as typed and keeps the positions in step with the
    // arguments given.
    if (__wgetmainargs(&argc, &argv, &environment, 0, &startup) == 0 && index >= 1 &&
        argc > index && argv != nullptr)
        return argv[index];
    // When this fails too, the text is left empty, and launcherPath then finds no full path and
    // returns false.
    if (MultiByteToWideChar(CP_ACP, 0, given, -1, g_wideGiven, widePathCapacity) <= 0)
        g_wideGiven[0] = L'\0';
    return g_wideGiven;
}

}  // namespace

PathKind probePath(const char* path)
{
    // Any failure to get the attributes counts as missing, not only an absent name.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

bool programPath(const char* given, char* out, std::size_t capacity)
{
    out[0] = '\0';
    DWORD length = GetFullPathNameA(given, static_cast<DWORD>(capacity), out, nullptr);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed. One comparison with capacity therefore covers both, and out is emptied again in case
    // something was written.
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

char classPathSeparator()
{
    return ';';
}

// Tries the long form in ANSI first, then what chooseAnsiPath finds. When neither serves, it still
// returns true, with the '?' form in out and the reason in g_form, so a caller must ask
// launcherFolderReadable before reading files beside the launcher.
bool launcherPath(const char* given, int argumentIndex, char* out, std::size_t capacity)
{
    out[0] = '\0';
    g_form = AnsiPathForm::longForm;
    DWORD length = GetFullPathNameW(wideArgument(given, argumentIndex), widePathCapacity,
                                    g_widePath, nullptr);
    if (length == 0 || length >= widePathCapacity ||
        GetFileAttributesW(g_widePath) == INVALID_FILE_ATTRIBUTES)
        return false;
    // The manifest changes how the launcher names itself, not how this check opens files. The
    // UTF-8 form is therefore kept beside the ANSI one, and the ANSI steps below run in either
    // case.
    g_utf8 = launcherFileChoosesUtf8(g_widePath);
    if (g_utf8 && WideCharToMultiByte(CP_UTF8, 0, g_widePath, -1, g_utf8Form, sizeof g_utf8Form,
                                      nullptr, nullptr) <= 0)
        g_utf8Form[0] = '\0';
    if (ansiWithoutLoss(g_widePath, out, capacity))
        return true;
    // What the launcher makes of it without a short form: '?' for each
    // missing character, a name no file has.
    ansiMarkingLoss(g_widePath, g_lossyLongForm, sizeof g_lossyLongForm);
    g_form = chooseAnsiPath(g_widePath, out, modulePathCapacity);
    // Whatever chooseAnsiPath left in out is replaced by the form the launcher would use. The copy
    // stops at capacity - 1 to leave room for the terminator.
    if (g_form != AnsiPathForm::shortForm) {
        std::size_t bytes = strnlen(g_lossyLongForm, capacity - 1);
        CopyMemory(out, g_lossyLongForm, bytes);
        out[bytes] = '\0';
    }
    return true;
}

bool launcherFolderReadable()
{
    // The other values of g_form all mean that out received the '?' form.
    return g_form == AnsiPathForm::longForm || g_form == AnsiPathForm::shortForm;
}

bool launcherPathsInAnsi()
{
    return !g_utf8;
}

bool launcherNamesItself()
{
    return g_utf8 || launcherFolderReadable();
}

// The pointer is to a static buffer that the next launcherPath call rewrites. For example, U+00E9
// is the two bytes C3 A9 in UTF-8 but the single byte E9 in code page 1252, so such a path has two
// forms; a pure ASCII path has one and gives null.
const char* launcherOwnForm()
{
    if (!g_utf8)
        return nullptr;
    // Only a path beyond ASCII reads differently in UTF-8.
    for (const wchar_t* c = g_widePath; *c != L'\0'; ++c) {
        if (*c >= 0x80)
            return g_utf8Form;
    }
    return nullptr;
}

namespace {

// The launcher's UTF-8 form, where it differs from the ANSI one the check
// reads its files by.
void reportUtf8Form()
{
    if (launcherOwnForm() == nullptr)
        return;
    reportUtf8Path("the launcher's own form", g_utf8Form);
    char note[256];
    // g_form describes only this check's ANSI view here; under the manifest the launcher uses its
    // long form whichever case applies.
    switch (g_form) {
    case AnsiPathForm::longForm:
        reportNote("(its manifest's UTF-8 code page: the launcher names itself and the files "
                   "beside it in these bytes; the paths below are the same files in this "
                   "check's ANSI code page)");
        return;
    case AnsiPathForm::shortForm:
        std::snprintf(note, sizeof note,
                      "(its manifest's UTF-8 code page: the launcher names itself by its long "
                      "form in UTF-8; this check, in ANSI code page %u, reads the same files "
                      "through their short form)",
                      GetACP());
        break;
    default:
        std::snprintf(note, sizeof note,
                      "(its manifest's UTF-8 code page: the launcher names itself by its long "
                      "form in UTF-8 and starts there; this check, in ANSI code page %u, "
                      "cannot name that folder)",
                      GetACP());
        break;
    }
    reportNote(note);
}

}  // namespace

// The manifest is tested first, because characters lost in ANSI do not hinder a launcher that uses
// UTF-8. After that, a short form that works returns early, and the remaining cases each give
// their reason and then share the two closing notes.
void reportLauncherPathForm()
{
    if (g_utf8) {
        reportUtf8Form();
        return;
    }
    if (g_form == AnsiPathForm::longForm)
        return;
    char codePage[64];
    std::snprintf(codePage, sizeof codePage, "%u, which lacks characters of the folder names",
                  GetACP());
    reportPath("long form", g_lossyLongForm);
    reportFact("ANSI code page", codePage);
    switch (g_form) {
    case AnsiPathForm::longForm:
        return;
    case AnsiPathForm::shortForm:
        reportNote("the launcher names itself by its folders' short form (the file above), "
                   "which names the same file in characters the code page holds");
        return;
    case AnsiPathForm::fileNameLossy:
        reportFact("short form", "not taken: the program's own name loses characters, and the "
                                 "configuration file is named after it");
        break;
    case AnsiPathForm::noShortForm:
        reportFact("short form", "none: the volume keeps no short names, or a folder on the way "
                                 "refuses its listing");
        break;
    case AnsiPathForm::shortFormLossy:
        reportFact("short form", "none that the code page holds: a folder on the way has no short name");
        break;
    case AnsiPathForm::shortFormTooLong:
        reportFact("short form", "longer than the 511 bytes the launcher takes");
        break;
    }
    reportNote("the launcher names its folder with '?' for each character the code page lacks, "
               "a name that no file has: it reads no configuration there and ends with status 1;");
    reportNote("to do: rename the folder (or the program) in characters of the code page, or "
               "turn short names on for the volume (fsutil 8dot3name set) and copy the folder "
               "anew, or give the launchers a manifest that sets the UTF-8 code page");
}

// Finds a loss by converting each argument to ANSI and back. In code page 1252 the best fit for
// U+0101 is a plain "a", which returns as "a" and not as the original letter, so that argument's
// index is returned with the altered text in lossy.
int argumentLosingLetters(int first, int count, char* lossy, std::size_t capacity)
{
    if (capacity == 0)
        return -1;
    lossy[0] = '\0';
    int argc = 0;
    wchar_t** argv = nullptr;
    wchar_t** environment = nullptr;
    WideStartupInfo startup = {0};
    // g_utf8 is set by launcherPath, so that call must come first for the manifest to count.
    if (g_utf8 || __wgetmainargs(&argc, &argv, &environment, 0, &startup) != 0 || argv == nullptr)
        return -1;
    static wchar_t back[32768];
    for (int i = first; i < first + count && i < argc; ++i) {
        // The runtime's conversion, best fit included, and back: a letter
        // it replaced does not return.
        int bytes = WideCharToMultiByte(CP_ACP, 0, argv[i], -1, lossy, static_cast<int>(capacity),
                                        nullptr, nullptr);
        if (bytes <= 0) {
            lossy[0] = '\0';
            continue;
        }
        int wide = MultiByteToWideChar(CP_ACP, 0, lossy, -1, back, 32768);
        if (wide <= 0 || std::wcscmp(back, argv[i]) != 0)
            return i;
    }
    // The buffer still holds the last argument converted; it is emptied so that -1 comes with no
    // text.
    lossy[0] = '\0';
    return -1;
}

bool pathReportText(const char* path, char* out, std::size_t capacity)
{
    static wchar_t wide[32768];
    // MB_ERR_INVALID_CHARS makes bytes that the code page does not define fail, where a substitute
    // character would otherwise appear in the report as if it were in the path.
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide, 32768) <= 0)
        return false;
    // The length of -1 converts the terminator as well, so a successful result always ends
    // properly. Text that does not fit makes the call return zero.
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(capacity), nullptr,
                               nullptr) > 0;
}
