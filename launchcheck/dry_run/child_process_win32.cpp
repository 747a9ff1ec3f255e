// Windows: CreateProcessW of this program's own file with both output
// streams on one pipe. The file is named by its wide path, so the check
// restarts itself from a folder of any name; the arguments are ANSI text
// (the launcher's path as the launcher names it) and convert as such. The pipe is read only as far as it holds bytes, so
// that the wait on the process keeps the time limit.
#include "child_process.h"
#include "output_lines.h"

#include <windows.h>

#include <cstring>

namespace {

char g_commandLine[32768];
wchar_t g_wideCommandLine[32768];
wchar_t g_self[32768];

bool put(std::size_t& length, char c)
{
    if (length + 1 >= sizeof g_commandLine)
        return false;
    g_commandLine[length++] = c;
    g_commandLine[length] = '\0';
    return true;
}

// Quotes one argument so that the C runtime's split gives it back unchanged.
bool putArgument(std::size_t& length, const char* argument)
{
    if (length > 0 && !put(length, ' '))
        return false;
    if (!put(length, '"'))
        return false;
    std::size_t backslashes = 0;
    for (const char* c = argument; *c != '\0'; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        std::size_t copies = *c == '"' ? backslashes * 2 + 1 : backslashes;
        for (std::size_t i = 0; i < copies; ++i) {
            if (!put(length, '\\'))
                return false;
        }
        backslashes = 0;
        if (!put(length, *c))
            return false;
    }
    for (std::size_t i = 0; i < backslashes * 2; ++i) {
        if (!put(length, '\\'))
            return false;
    }
    return put(length, '"');
}

void drain(HANDLE pipe, LineSink sink)
{
    char buffer[4096];
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) || got == 0)
            return;
        takeOutputBytes(buffer, got, sink);
    }
}

}  // namespace

ChildEnd runChild(const char* const* arguments, int count, unsigned seconds, LineSink sink,
                  int& exitStatus)
{
    exitStatus = -1;
    startOutputLines();
    const DWORD selfCapacity = sizeof g_self / sizeof g_self[0];
    DWORD selfLength = GetModuleFileNameW(nullptr, g_self, selfCapacity);
    if (selfLength == 0 || selfLength >= selfCapacity)
        return ChildEnd::notStarted;
    // The child never reads its own name: a fixed one keeps the line ANSI.
    std::size_t length = 0;
    g_commandLine[0] = '\0';
    if (!putArgument(length, "launchcheck"))
        return ChildEnd::notStarted;
    for (int i = 0; i < count; ++i) {
        if (!putArgument(length, arguments[i]))
            return ChildEnd::notStarted;
    }
    const int wideCapacity = static_cast<int>(sizeof g_wideCommandLine / sizeof g_wideCommandLine[0]);
    if (MultiByteToWideChar(CP_ACP, 0, g_commandLine, -1, g_wideCommandLine, wideCapacity) == 0)
        return ChildEnd::notStarted;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return ChildEnd::notStarted;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessW(g_self, g_wideCommandLine, nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
    if (!started) {
        CloseHandle(readEnd);
        return ChildEnd::notStarted;
    }
    CloseHandle(process.hThread);

    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    bool timedOut = false;
    for (;;) {
        drain(readEnd, sink);
        if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0)
            break;
        if (GetTickCount64() >= deadline) {
            timedOut = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
    }
    drain(readEnd, sink);
    finishOutputLines(sink);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    if (timedOut)
        return ChildEnd::timedOut;
    // Status codes of unhandled exceptions: access violation and its kin.
    if (code >= 0xC0000000u)
        return ChildEnd::crashed;
    exitStatus = static_cast<int>(code);
    return ChildEnd::exited;
}
