// The guard is the process's unhandled-exception filter. It keeps the
// filter it found (the C runtime's) and, once the VM has started, the VM's
// own: a 32-bit VM may install one to turn its faults into Java exceptions
// (the Windows test VM does), and it then replaces the guard, which puts
// itself back in front and asks the VM's filter first. Vectored handlers
// and a VM's own frames run before any filter, so HotSpot's implicit null
// checks and its error report never reach the guard. Only a fault every
// one of them leaves is reported, from a thread of its own: the faulting
// thread may have no stack left, or hold a lock the report would need.
#include "fault_guard.h"

#include <windows.h>

#include <cstdio>

#include "failure_report.h"
#include "messages.h"

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER g_runtimeFilter;
LPTOP_LEVEL_EXCEPTION_FILTER g_vmFilter;
bool g_guarding;
void (*g_notice)();
// The thread asking the others' filters, which may call the filter they
// replaced, the guard itself: that inner call ends the chain.
volatile DWORD g_askingThread;
volatile LONG g_faulted;
DWORD g_reporterThread;
DWORD g_code;
void* g_address;
// Main's thread ended with no filter called (watchMainThread).
bool g_vanished;

constexpr DWORD reporterStack = 256u << 10;
constexpr DWORD watcherStack = 64u << 10;
constexpr ULONG overflowRoom = 64u << 10;
constexpr int lineCapacity = 2 * MAX_PATH;
char g_line[lineCapacity];
char g_moduleName[MAX_PATH];

// The module's file name, without its folders; empty outside every module.
void nameModule(void* address)
{
    g_moduleName[0] = '\0';
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/')
            name = c + 1;
    }
    lstrcpynA(g_moduleName, name, MAX_PATH);
}

// Written past the C runtime's buffers and locks, which the faulting
// thread may hold; the line ends in CR LF as the launcher's others do.
void printLine(const char* line)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    int length = lstrlenA(line);
    if (length > 0 && line[length - 1] == '\n')
        --length;
    WriteFile(output, line, static_cast<DWORD>(length), &written, nullptr);
    WriteFile(output, "\r\n", 2, &written, nullptr);
}

DWORD WINAPI reportFault(void*)
{
    nameModule(g_address);
    if (g_vanished)
        std::snprintf(g_line, sizeof g_line, msg::mainThreadVanished,
                      static_cast<unsigned long>(g_code));
    else if (g_moduleName[0] != '\0')
        std::snprintf(g_line, sizeof g_line, msg::faultedInModule,
                      static_cast<unsigned long>(g_code), g_moduleName);
    else
        std::snprintf(g_line, sizeof g_line, msg::faultedOutsideModules,
                      static_cast<unsigned long>(g_code), g_address);
    g_line[sizeof g_line - 1] = '\0';
    printLine(g_line);
    OutputDebugStringA(g_line);
    keepFailure(static_cast<int>(g_code), g_line);
    if (g_notice != nullptr)
        g_notice();
    return 0;
}

LONG askFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter, EXCEPTION_POINTERS* fault)
{
    if (filter == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    g_askingThread = GetCurrentThreadId();
    LONG verdict = filter(fault);
    g_askingThread = 0;
    return verdict;
}

LONG WINAPI guardFilter(EXCEPTION_POINTERS* fault)
{
    if (g_askingThread == GetCurrentThreadId())
        return EXCEPTION_CONTINUE_SEARCH;
    LONG verdict = askFilter(g_vmFilter, fault);
    if (verdict == EXCEPTION_CONTINUE_SEARCH)
        verdict = askFilter(g_runtimeFilter, fault);
    if (verdict != EXCEPTION_CONTINUE_SEARCH)
        return verdict;
    const DWORD code = fault->ExceptionRecord->ExceptionCode;
    // The report itself faulting ends the process with the first code.
    if (GetCurrentThreadId() == g_reporterThread)
        TerminateProcess(GetCurrentProcess(), g_code);
    // One report, whichever thread faults first; the others wait for its end.
    if (InterlockedExchange(&g_faulted, 1) != 0) {
        Sleep(INFINITE);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    g_code = code;
    g_address = fault->ExceptionRecord->ExceptionAddress;
    HANDLE reporter = CreateThread(nullptr, reporterStack, reportFault, nullptr,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, &g_reporterThread);
    if (reporter != nullptr)
        WaitForSingleObject(reporter, INFINITE);
    else
        reportFault(nullptr);
    TerminateProcess(GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Main's thread ended while the process lives on: a fault that left no
// stack for any filter to run on (64-bit Wine ends the thread so, measured
// with a stack overflow), or an end no filter sees. A normal end ends
// the process, and this thread with it, before main's thread ends.
DWORD WINAPI watchMainThread(void* mainThread)
{
    if (WaitForSingleObject(static_cast<HANDLE>(mainThread), INFINITE) != WAIT_OBJECT_0)
        return 0;
    if (InterlockedExchange(&g_faulted, 1) != 0)
        return 0;
    g_vanished = true;
    g_code = STATUS_STACK_OVERFLOW;
    reportFault(nullptr);
    TerminateProcess(GetCurrentProcess(), g_code);
    return 0;
}

}  // namespace

void guardFaults(void (*notice)())
{
    HANDLE mainThread = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                        SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0)) {
        HANDLE watcher = CreateThread(nullptr, watcherStack, watchMainThread, mainThread,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (watcher != nullptr)
            CloseHandle(watcher);
    }
    // Room on main's thread for the filters to run once its stack is
    // spent, which Windows keeps aside; 64-bit Wine does not, and the
    // watch above sees the end it gives main's thread then.
    ULONG guarantee = overflowRoom;
    SetThreadStackGuarantee(&guarantee);
    g_notice = notice;
    g_guarding = true;
    g_runtimeFilter = SetUnhandledExceptionFilter(guardFilter);
    if (g_runtimeFilter == guardFilter)
        g_runtimeFilter = nullptr;
}

void renewFaultGuard()
{
    if (!g_guarding)
        return;
    LPTOP_LEVEL_EXCEPTION_FILTER found = SetUnhandledExceptionFilter(guardFilter);
    if (found != guardFilter && found != g_runtimeFilter)
        g_vmFilter = found;
}
