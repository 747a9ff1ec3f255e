// Interleaved runs of a few programs under Windows (Wine): the same rounds as
// the Linux runner, with CreateProcessA, wall time from the performance
// counter, CPU time (user + kernel) from GetProcessTimes and the peak working
// set from the process's memory counters.
//
//   run_pairs ROUNDS WARMUP LABEL PROGRAM [ARG...] [:: LABEL PROGRAM [ARG...]]...
// prints one line per command: LABEL WALL_MS CPU_MS PEAK_KIB
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string label;
    std::string commandLine;
    std::vector<double> wall, cpu, peak;
};

double milliseconds(const FILETIME& t)
{
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 1e4;
}

bool runOnce(Command& command, HANDLE nul, bool record)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.commandLine.begin(), command.commandLine.end());
    line.push_back('\0');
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
        std::fprintf(stderr, "run_pairs: %s ended with status %lu\n", command.label.c_str(), status);
        return false;
    }
    if (record) {
        command.wall.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e3 /
                               static_cast<double>(frequency.QuadPart));
        command.cpu.push_back(milliseconds(kernel) + milliseconds(user));
        command.peak.push_back(static_cast<double>(memory.PeakWorkingSetSize) / 1024);
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: run_pairs ROUNDS WARMUP LABEL PROGRAM [ARG...] [:: LABEL PROGRAM...]...\n");
        return 64;
    }
    int rounds = std::atoi(argv[1]);
    int warmup = std::atoi(argv[2]);
    std::vector<Command> commands(1);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "::") == 0) {
            commands.emplace_back();
        } else if (commands.back().label.empty()) {
            commands.back().label = argv[i];
        } else {
            // The benchmark's own paths hold no quotes, so plain quoting is exact.
            if (!commands.back().commandLine.empty())
                commands.back().commandLine += ' ';
            commands.back().commandLine += std::string("\"") + argv[i] + "\"";
        }
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
    for (int round = 0; round < warmup + rounds; ++round) {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            std::size_t at = round % 2 ? commands.size() - 1 - k : k;
            if (!runOnce(commands[at], nul, round >= warmup))
                return 1;
        }
    }
    for (const Command& c : commands)
        std::printf("%s %.3f %.3f %.0f\n", c.label.c_str(), median(c.wall), median(c.cpu), median(c.peak));
    return 0;
}
