#include "standin_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "process_start_win32.h"
#include "test_support.h"

namespace {

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        result.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

}  // namespace

bool dictionaryMappingExists()
{
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "Sorvik_ShareName");
    if (mapping != nullptr)
        CloseHandle(mapping);
    return mapping != nullptr;
}

std::vector<LogRecord> readStandinLog(const std::string& logPath, const std::string& kind)
{
    std::vector<LogRecord> records;
    const std::string text = readFile(logPath);
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::vector<std::string> parts = words(text.substr(at, end - at));
        // A line still being written is skipped until it is whole.
        if (parts.empty() || parts.size() != (parts[0] == "start" ? 7u : 5u))
            continue;
        if (!kind.empty() && parts[0] != kind)
            continue;
        LogRecord record;
        record.kind = parts[0];
        record.pid = std::strtoul(parts[1].c_str(), nullptr, 10);
        if (record.kind == "start") {
            // Logged as 32 bits; widened as the platform widens a handle.
            record.window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(
                static_cast<std::int32_t>(std::strtoul(parts[2].c_str(), nullptr, 16))));
            record.published = parts[3];
            record.arguments = fromHex(parts[5]);
            record.image = fromHex(parts[6]);
        } else {
            record.dwData = std::strtoul(parts[2].c_str(), nullptr, 16);
            record.cbData = std::strtoul(parts[3].c_str(), nullptr, 10);
        }
        record.bytes = fromHex(parts[4]);
        records.push_back(record);
    }
    return records;
}

LogRecord waitForStart(const std::string& logPath, std::size_t count)
{
    for (int tries = 0; tries < 500; ++tries) {
        const std::vector<LogRecord> starts = readStandinLog(logPath, "start");
        if (starts.size() >= count)
            return starts[count - 1];
        Sleep(20);
    }
    ADD_FAILURE() << "no dictionary program started within 10 s; log:\n" << readFile(logPath);
    return {};
}

LogRecord runStandin(const std::string& logPath, const std::string& program,
                     const std::string& mode, const std::string& folder)
{
    const std::size_t before = readStandinLog(logPath, "start").size();
    std::wstring line = wideText(program + " /publish:" + mode);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!startProcessW(wideText(program).c_str(), &line[0], FALSE, 0, wideText(folder).c_str(),
                       &startup, &process, program)) {
        ADD_FAILURE() << "cannot start " << program;
        return {};
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waitForStart(logPath, before + 1);
}

void closeStandins(const std::string& logPath)
{
    for (const LogRecord& start : readStandinLog(logPath, "start")) {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, start.pid);
        PostMessageA(start.window, WM_CLOSE, 0, 0);
        if (process == nullptr)
            continue;
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0)
            TerminateProcess(process, 1);
        CloseHandle(process);
    }
}
