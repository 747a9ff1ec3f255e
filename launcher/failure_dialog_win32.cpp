// The failure dialog of a windowed launcher started with nowhere for its
// output to go, as a shortcut or a file association starts it: the message
// it printed, the file or class concerned, for an exception that ended main
// its class and message, and the exit status. USER32 is loaded only here,
// so the program imports KERNEL32 and msvcrt alone.
#include "failure_notice.h"

#include <windows.h>

#include "failure_dialog_title.h"
#include "failure_report.h"
#include "uncaught_exception.h"

namespace {

typedef int(WINAPI* MessageBoxWFunction)(HWND, LPCWSTR, LPCWSTR, UINT);

static_assert(sizeof(jchar) == sizeof(wchar_t), "Java text is UTF-16, as wide text is");

// Room for the longest message, subject and exception text together.
constexpr int dialogTextCapacity = 4096;
constexpr int fileNameCapacity = 1024;

wchar_t g_text[dialogTextCapacity];
wchar_t g_converted[failureTextCapacity];
wchar_t g_programPath[fileNameCapacity];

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

void appendNumber(int& used, int number)
{
    wchar_t digits[16];
    int count = 0;
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 15);
    if (number < 0)
        appendWide(used, L"-");
    while (count > 0) {
        wchar_t digit[2] = {digits[--count], L'\0'};
        appendWide(used, digit);
    }
}

// No handle, or one the system cannot name a kind for: no redirection.
bool outputGoesNowhere()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output == nullptr || output == INVALID_HANDLE_VALUE ||
           GetFileType(output) == FILE_TYPE_UNKNOWN;
}

// The product's name given at build time, else the program's file name.
const wchar_t* dialogTitle()
{
    if (failureDialogTitle[0] != L'\0')
        return failureDialogTitle;
    DWORD length = GetModuleFileNameW(nullptr, g_programPath, fileNameCapacity);
    if (length == 0 || length >= fileNameCapacity)
        return L"";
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
    if (failure.status == launchOk || !outputGoesNowhere())
        return;
    int used = 0;
    g_text[0] = L'\0';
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
    appendNumber(used, failure.status);

    HMODULE user = LoadLibraryA("user32.dll");
    if (user == nullptr)
        return;
    auto messageBox = reinterpret_cast<MessageBoxWFunction>(
        reinterpret_cast<void*>(GetProcAddress(user, "MessageBoxW")));
    if (messageBox != nullptr)
        messageBox(nullptr, g_text, dialogTitle(), MB_OK | MB_ICONERROR);
}
