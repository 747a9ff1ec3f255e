// The failure box of the windowed launcher started with nowhere for its
// output to go, as Explorer, a shortcut or `start` starts it: the message
// it printed, the file or class concerned, for an exception that ended main
// its class and message, and the exit status. Whether it is shown is the
// program's own setting (stamped by launchstamp --failure-dialog; shown
// unless stamped off), its title the program's version block. Both are read,
// and USER32 and VERSION loaded (from the system folder alone), only once a
// start has failed, so the program imports KERNEL32 and msvcrt alone and the
// normal path does nothing more.
#include "failure_notice.h"

#include <windows.h>

#include "failure_dialog_setting.h"
#include "failure_report.h"
#include "platform/system_library_win32.h"
#include "uncaught_exception.h"

namespace {

typedef int(WINAPI* MessageBoxWFunction)(HWND, LPCWSTR, LPCWSTR, UINT);
typedef DWORD(WINAPI* VersionSizeFunction)(LPCWSTR, LPDWORD);
typedef BOOL(WINAPI* VersionInfoFunction)(LPCWSTR, DWORD, DWORD, LPVOID);
typedef BOOL(WINAPI* VersionQueryFunction)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

static_assert(sizeof(jchar) == sizeof(wchar_t), "Java text is UTF-16, as wide text is");

// Room for the longest message, subject and exception text together.
constexpr int dialogTextCapacity = 4096;
constexpr int fileNameCapacity = 1024;
// A stamped version block is a few KiB; the system's copy of it twice that.
constexpr DWORD versionCapacity = 64u << 10;

wchar_t g_text[dialogTextCapacity];
wchar_t g_converted[failureTextCapacity];
wchar_t g_programPath[fileNameCapacity];
wchar_t g_longPath[fileNameCapacity];
alignas(8) unsigned char g_version[versionCapacity];

// Appends text at used, never past the buffer's last element, which stays NUL.
void appendWide(int& used, const wchar_t* text)
{
    while (*text != L'\0' && used < dialogTextCapacity - 1)
        g_text[used++] = *text++;
    g_text[used] = L'\0';
}

// ANSI text, as the launcher printed it, appended in wide form.
void appendAnsi(int& used, const char* text)
{
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, g_converted, failureTextCapacity);
    if (length <= 0)
        return;
    g_converted[failureTextCapacity - 1] = L'\0';
    appendWide(used, g_converted);
}

// A launcher status in decimal; a fault's code (negative as an int) as
// Windows names it, 0xC0000005.
void appendStatus(int& used, int status)
{
    if (status < 0) {
        wchar_t hex[11] = L"0x";
        const unsigned code = static_cast<unsigned>(status);
        for (int digit = 0; digit < 8; ++digit)
            hex[2 + digit] = L"0123456789ABCDEF"[(code >> (28 - 4 * digit)) & 0xF];
        hex[10] = L'\0';
        appendWide(used, hex);
        return;
    }
    wchar_t digits[16];
    int count = 0;
    unsigned value = static_cast<unsigned>(status);
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 15);
    while (count > 0) {
        wchar_t digit[2] = {digits[--count], L'\0'};
        appendWide(used, digit);
    }
}

// An ANSI path, as the launcher printed it (the short form where the code
// page lacks a letter of a folder's name), in its long form: the names the
// user knows. A file that is not there keeps its name behind its folder's
// long form; a path the system cannot lengthen stays as it was.
void longForm(const char* path, wchar_t* out, DWORD capacity)
{
    out[0] = L'\0';
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, g_converted, failureTextCapacity) <= 0)
        return;
    g_converted[failureTextCapacity - 1] = L'\0';
    DWORD length = GetLongPathNameW(g_converted, out, capacity);
    if (length != 0 && length < capacity)
        return;
    lstrcpynW(out, g_converted, static_cast<int>(capacity));
    wchar_t* slash = nullptr;
    for (wchar_t* c = g_converted; *c != L'\0'; ++c) {
        if (*c == L'\\')
            slash = c;
    }
    if (slash == nullptr)
        return;
    *slash = L'\0';
    length = GetLongPathNameW(g_converted, out, capacity);
    const int nameLength = lstrlenW(slash + 1);
    if (length == 0 || length + 1 + static_cast<DWORD>(nameLength) >= capacity) {
        *slash = L'\\';
        lstrcpynW(out, g_converted, static_cast<int>(capacity));
        return;
    }
    out[length] = L'\\';
    lstrcpyW(out + length + 1, slash + 1);
}

// The failure's line with the file it names in its long form.
void appendLongFormLine(int& used, const LaunchFailure& failure)
{
    longForm(failure.value, g_longPath, fileNameCapacity);
    for (const char* c = failure.format; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            appendWide(used, g_longPath);
            ++c;
            continue;
        }
        const wchar_t letter[2] = {static_cast<wchar_t>(static_cast<unsigned char>(*c)), L'\0'};
        appendWide(used, letter);
    }
}

// No handle, or one the system cannot name a kind for: no redirection.
bool outputGoesNowhere()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output == nullptr || output == INVALID_HANDLE_VALUE ||
           GetFileType(output) == FILE_TYPE_UNKNOWN;
}

// Stamped off: the setting's byte is 0. No setting: shown.
bool stampedOff()
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(failureDialogSettingId),
                                MAKEINTRESOURCEW(failureDialogSettingType));
    if (found == nullptr || SizeofResource(nullptr, found) < 1)
        return false;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const unsigned char* setting =
        loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    return setting != nullptr && setting[0] == 0;
}

void appendHex4(wchar_t*& at, unsigned value)
{
    for (int shift = 12; shift >= 0; shift -= 4)
        *at++ = L"0123456789abcdef"[(value >> shift) & 0xF];
}

// One non-empty text of the program's version block, in its first
// translation; null when there is none.
const wchar_t* versionText(VersionQueryFunction query, const wchar_t* key)
{
    LPVOID found = nullptr;
    UINT length = 0;
    if (!query(g_version, L"\\VarFileInfo\\Translation", &found, &length) || found == nullptr ||
        length < 4)
        return nullptr;
    const WORD* translation = static_cast<const WORD*>(found);
    wchar_t path[96] = L"\\StringFileInfo\\";
    wchar_t* at = path + 16;
    appendHex4(at, translation[0]);
    appendHex4(at, translation[1]);
    *at++ = L'\\';
    for (const wchar_t* k = key; *k != L'\0' && at < path + 95; ++k)
        *at++ = *k;
    *at = L'\0';
    found = nullptr;
    if (!query(g_version, path, &found, &length) || found == nullptr || length == 0)
        return nullptr;
    const wchar_t* text = static_cast<const wchar_t*>(found);
    return text[0] != L'\0' ? text : nullptr;
}

// The program's file description, else its product name (as stamped),
// else its file name.
const wchar_t* dialogTitle()
{
    DWORD length = GetModuleFileNameW(nullptr, g_programPath, fileNameCapacity);
    if (length == 0 || length >= fileNameCapacity)
        return L"";
    HMODULE version = loadSystemLibrary(L"version.dll");
    if (version != nullptr) {
        auto size = reinterpret_cast<VersionSizeFunction>(
            reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoSizeW")));
        auto info = reinterpret_cast<VersionInfoFunction>(
            reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoW")));
        auto query = reinterpret_cast<VersionQueryFunction>(
            reinterpret_cast<void*>(GetProcAddress(version, "VerQueryValueW")));
        DWORD unused = 0;
        const DWORD needed = size != nullptr ? size(g_programPath, &unused) : 0;
        if (info != nullptr && query != nullptr && needed != 0 && needed <= versionCapacity &&
            info(g_programPath, 0, versionCapacity, g_version)) {
            const wchar_t* title = versionText(query, L"FileDescription");
            if (title == nullptr)
                title = versionText(query, L"ProductName");
            if (title != nullptr)
                return title;
        }
    }
    const wchar_t* name = g_programPath;
    for (const wchar_t* c = g_programPath; *c != L'\0'; ++c) {
        if (*c == L'\\' || *c == L'/')
            name = c + 1;
    }
    return name;
}

}  // namespace

void showFailureNotice()
{
    const LaunchFailure& failure = launchFailure();
    if (failure.status == launchOk || !outputGoesNowhere() || stampedOff())
        return;
    int used = 0;
    g_text[0] = L'\0';
    // The configuration's path, in its short form where the code page
    // lacks a letter; the messages' formats are ASCII.
    if (failure.status == launchNoArguments && failure.format != nullptr && failure.value != nullptr)
        appendLongFormLine(used, failure);
    else
        appendAnsi(used, failure.text);
    if (failure.subjectLabel != nullptr) {
        appendAnsi(used, failure.subjectLabel);
        appendWide(used, L": ");
        appendAnsi(used, failure.subject);
        appendWide(used, L"\n");
    }
    const wchar_t* thrown = reinterpret_cast<const wchar_t*>(uncaughtExceptionText());
    if (failure.status == launchMainThrew && thrown[0] != L'\0') {
        appendWide(used, L"Exception: ");
        appendWide(used, thrown);
        appendWide(used, L"\n");
    }
    appendWide(used, L"Exit status: ");
    appendStatus(used, failure.status);

    HMODULE user = loadSystemLibrary(L"user32.dll");
    if (user == nullptr)
        return;
    auto messageBox = reinterpret_cast<MessageBoxWFunction>(
        reinterpret_cast<void*>(GetProcAddress(user, "MessageBoxW")));
    if (messageBox != nullptr)
        messageBox(nullptr, g_text, dialogTitle(), MB_OK | MB_ICONERROR);
}
