// Windows: CreateProcessW of a copy of this program with both output
// streams on one pipe. The copy lies in a folder of its own, so the loader
// searches no folder of the check for the VM's DLLs (it puts the program's
// folder first), and the launcher's manifest lies beside it as its file, so
// that the child's ANSI code page is the launcher's: a code page is the
// process's from its start, which no activation context made later changes.
// The copy is named by its wide path, so the check restarts itself from a
// folder of any name; the arguments are ANSI text (the launcher's path as
// the launcher names it) and convert as such. The pipe is read only as far
// as it holds bytes, so that the wait on the process keeps the time limit.
#include "child_process.h"
#include "environment_options.h"
#include "launcher_manifest.h"
#include "output_lines.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

char g_commandLine[32768];
wchar_t g_wideCommandLine[32768];
wchar_t g_self[32768];
wchar_t g_folder[MAX_PATH + 64];
wchar_t g_copy[MAX_PATH + 96];
wchar_t g_manifest[MAX_PATH + 128];

// The launcher's reserve for the copy's first thread; 0 keeps the check's.
unsigned long long g_stackReserve;

typedef DLL_DIRECTORY_COOKIE(WINAPI* AddDllDirectoryFunction)(PCWSTR);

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

bool writeWhole(const wchar_t* path, const char* bytes, std::size_t size)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) &&
                 written == size;
    CloseHandle(file);
    return whole;
}

// SizeOfStackReserve of the copy set to the launcher's: 32 bits in PE32,
// 64 in PE32+, at the same place of the optional header. The copy is this
// very program, whose headers the loader has already taken.
bool stampReserve(const wchar_t* path)
{
    if (g_stackReserve == 0)
        return true;
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char head[1024];
    DWORD got = 0;
    bool done = false;
    if (ReadFile(file, head, sizeof head, &got, nullptr) && got == sizeof head) {
        const DWORD pe = head[0x3c] | head[0x3d] << 8 | head[0x3e] << 16 |
                         static_cast<DWORD>(head[0x3f]) << 24;
        const DWORD optional = pe + 24;
        if (pe < sizeof head - 24 - 80 && std::memcmp(head + pe, "PE\0\0", 4) == 0) {
            const bool plus = head[optional] == 0x0b && head[optional + 1] == 0x02;
            unsigned char value[8];
            for (int i = 0; i < 8; ++i)
                value[i] = static_cast<unsigned char>(g_stackReserve >> (8 * i));
            DWORD written = 0;
            const DWORD width = plus ? 8 : 4;
            done = SetFilePointer(file, static_cast<LONG>(optional + 72), nullptr, FILE_BEGIN) !=
                       INVALID_SET_FILE_POINTER &&
                   WriteFile(file, value, width, &written, nullptr) && written == width;
        }
    }
    CloseHandle(file);
    return done;
}

void removeCopy()
{
    DeleteFileW(g_manifest);
    DeleteFileW(g_copy);
    RemoveDirectoryW(g_folder);
}

// The copy of this program, and the launcher's manifest beside it, in a new
// folder of the temporary folder.
bool placeCopy()
{
    wchar_t temporary[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH)
        return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        _snwprintf(g_folder, sizeof g_folder / sizeof g_folder[0], L"%lslaunchcheck-%lu-%u",
                   temporary, static_cast<unsigned long>(GetCurrentProcessId()), attempt);
        g_folder[sizeof g_folder / sizeof g_folder[0] - 1] = L'\0';
        if (CreateDirectoryW(g_folder, nullptr))
            break;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        g_folder[0] = L'\0';
    }
    if (g_folder[0] == L'\0')
        return false;
    _snwprintf(g_copy, sizeof g_copy / sizeof g_copy[0], L"%ls\\launchcheck.exe", g_folder);
    g_copy[sizeof g_copy / sizeof g_copy[0] - 1] = L'\0';
    _snwprintf(g_manifest, sizeof g_manifest / sizeof g_manifest[0], L"%ls.manifest", g_copy);
    g_manifest[sizeof g_manifest / sizeof g_manifest[0] - 1] = L'\0';
    std::size_t size = 0;
    const char* manifest = launcherManifestText(size);
    if (!CopyFileW(g_self, g_copy, TRUE) || !stampReserve(g_copy) ||
        (manifest != nullptr && !writeWhole(g_manifest, manifest, size))) {
        removeCopy();
        return false;
    }
    return true;
}

}  // namespace

void searchLikeTheLauncher(const char* launcherFolder)
{
    // The plain loads: the program's folder (the copy's, holding nothing
    // else), this one, the system's folders, then PATH. The current
    // directory, which the launcher searches after the system's folders,
    // is this same folder.
    SetDllDirectoryA(launcherFolder);
    // The launcher's second load searches the program's folder among the
    // default ones: this folder joins them for good.
    auto addDirectory = reinterpret_cast<AddDllDirectoryFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "AddDllDirectory")));
    static wchar_t wide[MAX_PATH + 1];
    if (addDirectory != nullptr && MultiByteToWideChar(CP_ACP, 0, launcherFolder, -1, wide,
                                                       MAX_PATH + 1) > 0)
        addDirectory(wide);
}

void launcherOwnPath(const char* given, char* out, std::size_t capacity)
{
    out[0] = '\0';
    // In UTF-8 the launcher's module path is whole: its long form.
    if (GetACP() == CP_UTF8) {
        DWORD length = GetLongPathNameA(given, out, static_cast<DWORD>(capacity));
        if (length > 0 && length < capacity)
            return;
    }
    std::snprintf(out, capacity, "%s", given);
}

bool environmentValue(const char* name, char* out, std::size_t capacity)
{
    // A variable holds at most 32767 characters.
    static char whole[32768];
    SetLastError(0);
    DWORD length = GetEnvironmentVariableA(name, whole, sizeof whole);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return false;
    std::snprintf(out, capacity, "%s", length < sizeof whole ? whole : "");
    return true;
}

namespace {

unsigned long g_startError;
volatile LONG g_stopEvent;
int g_lastStopSignal;

// Ctrl-C, Ctrl-Break or the console closing while a child runs: the check
// ends the child's job first.
BOOL WINAPI noteStop(DWORD event)
{
    InterlockedExchange(&g_stopEvent, static_cast<LONG>(event) + 1);
    return TRUE;
}

// A job that ends every process in it when its last handle closes, the
// check's own end included; null when the system offers none.
HANDLE killingJob()
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// The system's reason for a start that failed, kept for childStartError.
ChildEnd notStartedBecause(DWORD error)
{
    g_startError = error;
    return ChildEnd::notStarted;
}

}  // namespace

void setChildStackReserve(unsigned long long bytes)
{
    g_stackReserve = bytes;
}

unsigned long childStartError()
{
    return g_startError;
}

int childStopSignal()
{
    return g_lastStopSignal;
}

void endWithTheCheck()
{
}

ChildEnd runChild(const char* const* arguments, int count, unsigned seconds, LineSink sink,
                  int& exitStatus)
{
    exitStatus = -1;
    g_startError = 0;
    startOutputLines();
    const DWORD selfCapacity = sizeof g_self / sizeof g_self[0];
    DWORD selfLength = GetModuleFileNameW(nullptr, g_self, selfCapacity);
    if (selfLength == 0 || selfLength >= selfCapacity)
        return notStartedBecause(GetLastError());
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
        return notStartedBecause(GetLastError());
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
    // The child inherits the check's environment: the check itself starts
    // no VM, so it gives these up for good.
    for (int i = 0; i < environmentOptionCount(); ++i)
        SetEnvironmentVariableA(environmentOptionName(i), nullptr);
    bool placed = placeCopy();
    g_lastStopSignal = 0;
    InterlockedExchange(&g_stopEvent, 0);
    HANDLE job = killingJob();
    BOOL started = placed && CreateProcessW(g_copy, g_wideCommandLine, nullptr, nullptr, TRUE,
                                            CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr,
                                            &startup, &process);
    const DWORD startError = started ? 0 : GetLastError();
    if (started) {
        // Without a job (the system refuses one) the child still runs.
        if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
            CloseHandle(job);
            job = nullptr;
        }
        ResumeThread(process.hThread);
        SetConsoleCtrlHandler(noteStop, TRUE);
    } else if (job != nullptr) {
        CloseHandle(job);
        job = nullptr;
    }
    CloseHandle(writeEnd);
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
    if (!started) {
        CloseHandle(readEnd);
        removeCopy();
        return notStartedBecause(startError);
    }
    CloseHandle(process.hThread);

    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    bool timedOut = false;
    LONG stop = 0;
    for (;;) {
        drain(readEnd, sink);
        if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0)
            break;
        stop = InterlockedCompareExchange(&g_stopEvent, 0, 0);
        timedOut = stop == 0 && GetTickCount64() >= deadline;
        if (timedOut || stop != 0) {
            if (job != nullptr)
                TerminateJobObject(job, 1);
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
    }
    SetConsoleCtrlHandler(noteStop, FALSE);
    if (job != nullptr)
        CloseHandle(job);
    drain(readEnd, sink);
    finishOutputLines(sink);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    removeCopy();
    if (stop != 0) {
        // As a console program ended by Ctrl-C reports it: SIGINT's number.
        g_lastStopSignal = 2;
        return ChildEnd::interrupted;
    }
    if (timedOut)
        return ChildEnd::timedOut;
    // Status codes of unhandled exceptions: access violation and its kin.
    if (code >= 0xC0000000u)
        return ChildEnd::crashed;
    exitStatus = static_cast<int>(code);
    return ChildEnd::exited;
}
