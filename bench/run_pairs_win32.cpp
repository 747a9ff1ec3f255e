// Windows (Wine): CreateProcessA, wall time from the performance counter,
// CPU time (user + kernel) from GetProcessTimes and the peak working set
// from the process's memory counters.
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "run_pairs.h"

namespace {

double milliseconds(const FILETIME& t)
{
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 1e4;
}

HANDLE nullDevice()
{
    static HANDLE nul = INVALID_HANDLE_VALUE;
    if (nul == INVALID_HANDLE_VALUE) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherit, OPEN_EXISTING, 0, nullptr);
    }
    return nul;
}

}  // namespace

bool runOnce(const std::string& label, const std::vector<std::string>& words, Sample& sample)
{
    // The benchmark's own paths hold no quotes, so plain quoting is exact.
    std::string commandLine;
    for (const std::string& word : words)
        commandLine += (commandLine.empty() ? "\"" : " \"") + word + "\"";
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullDevice();
    startup.hStdOutput = nullDevice();
    startup.hStdError = nullDevice();
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "run_pairs: cannot start %s: error %lu\n", line.data(), GetLastError());
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    QueryPerformanceCounter(&end);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0) {
        std::fprintf(stderr, "run_pairs: %s ended with status %lu\n", label.c_str(), status);
        return false;
    }
    sample.wallMs = static_cast<double>(end.QuadPart - start.QuadPart) * 1e3 /
                    static_cast<double>(frequency.QuadPart);
    sample.cpuMs = milliseconds(kernel) + milliseconds(user);
    sample.peakKib = static_cast<double>(memory.PeakWorkingSetSize) / 1024;
    return true;
}
