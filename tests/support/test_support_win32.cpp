#include "test_support.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

void removeTree(const std::string& path);

std::string root;

void removeScratchRoot()
{
    removeTree(root);
}

std::string scratchRoot()
{
    if (root.empty()) {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        root = std::string(temp) + "launcher-tests-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(root.c_str(), nullptr);
        std::atexit(removeScratchRoot);
    }
    return root;
}

// Wide calls throughout, so that names the code page lacks go too.
void removeWideTree(const std::wstring& path)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeWideTree(child);
            } else {
                // A copy keeps a read-only source's attribute, which
                // DeleteFile refuses: the folder would outlive the run.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

void removeTree(const std::string& path)
{
    wchar_t wide[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) > 0)
        removeWideTree(wide);
}

std::string quoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    // The C runtime's rules: backslashes double only before a quote.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// Appends what the pipe holds now, without waiting for more; false when it
// held nothing.
bool drain(HANDLE pipe, std::string& text)
{
    bool any = false;
    char chunk[4096];
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) || got == 0)
            break;
        text.append(chunk, got);
        any = true;
    }
    return any;
}

}  // namespace

std::string makeScratchFolder(const std::string& name)
{
    std::string path = joinPath(scratchRoot(), name);
    removeTree(path);
    makeFolder(path);
    return path;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder + "\\" + name;
}

std::string buildTreePath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string native = "Z:" + path;
    for (char& c : native) {
        if (c == '/')
            c = '\\';
    }
    return native;
}

void makeFolder(const std::string& path)
{
    if (!CreateDirectoryA(path.c_str(), nullptr))
        throw std::runtime_error("cannot create " + path);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void copyFile(const std::string& from, const std::string& to)
{
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + from + " to " + to);
}

namespace {

struct OutputPipes {
    HANDLE readOut, writeOut, readErr, writeErr;
};

OutputPipes makeOutputPipes()
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    OutputPipes pipes;
    if (!CreatePipe(&pipes.readOut, &pipes.writeOut, &inherit, 0) ||
        !CreatePipe(&pipes.readErr, &pipes.writeErr, &inherit, 1 << 20))
        throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(pipes.readOut, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(pipes.readErr, HANDLE_FLAG_INHERIT, 0);
    return pipes;
}

// Collects what the started program writes, until it ends.
ProgramRun collectRun(PROCESS_INFORMATION& process, OutputPipes& pipes)
{
    CloseHandle(pipes.writeOut);
    CloseHandle(pipes.writeErr);
    // Read until the program ends, not until the pipes close: a program it
    // started may hold them (under Wine a child always gets its parent's
    // standard handles) long after. Once it has ended, all it wrote is there.
    ProgramRun run;
    for (;;) {
        const bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        const bool read = drain(pipes.readOut, run.output) | drain(pipes.readErr, run.errorOutput);
        if (ended)
            break;
        if (!read)
            WaitForSingleObject(process.hProcess, 5);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(pipes.readOut);
    CloseHandle(pipes.readErr);
    return run;
}

// The standard handles of a child: the caller's input, the pipes' ends.
template <class StartupInfo>
StartupInfo startupWith(const OutputPipes& pipes)
{
    StartupInfo startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = pipes.writeOut;
    startup.hStdError = pipes.writeErr;
    return startup;
}

std::wstring wideFromUtf8(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, &wide[0],
                                     static_cast<int>(wide.size()));
    if (length <= 0)
        throw std::runtime_error("not UTF-8: " + text);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

}  // namespace

ProgramRun runCommandLine(const std::string& program, const std::string& commandLine,
                          const std::string& workingFolder)
{
    OutputPipes pipes = makeOutputPipes();
    STARTUPINFOA startup = startupWith<STARTUPINFOA>(pipes);
    PROCESS_INFORMATION process = {};
    std::string line = commandLine;
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                        workingFolder.c_str(), &startup, &process))
        throw std::runtime_error("CreateProcessA failed for " + program + " (error " +
                                 std::to_string(GetLastError()) + ")");
    return collectRun(process, pipes);
}

ProgramRun runCommandLineUtf8(const std::string& program, const std::string& commandLine,
                              const std::string& workingFolder)
{
    OutputPipes pipes = makeOutputPipes();
    STARTUPINFOW startup = startupWith<STARTUPINFOW>(pipes);
    PROCESS_INFORMATION process = {};
    std::wstring line = wideFromUtf8(commandLine);
    if (!CreateProcessW(wideFromUtf8(program).c_str(), &line[0], nullptr, nullptr, TRUE, 0,
                        nullptr, wideFromUtf8(workingFolder).c_str(), &startup, &process))
        throw std::runtime_error("CreateProcessW failed for " + program);
    return collectRun(process, pipes);
}

std::string makeFolderUtf8(const std::string& parent, const std::string& name)
{
    std::wstring path = wideFromUtf8(parent + "\\" + name);
    if (!CreateDirectoryW(path.c_str(), nullptr))
        throw std::runtime_error("cannot create " + parent + "\\" + name);
    return ansiShortPath(parent + "\\" + name);
}

std::string ansiShortPath(const std::string& path)
{
    std::wstring wide = wideFromUtf8(path);
    wchar_t shortPath[MAX_PATH];
    DWORD length = GetShortPathNameW(wide.c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("no short form of " + path);
    char bytes[MAX_PATH * 2];
    BOOL lost = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, shortPath, -1, bytes, sizeof bytes,
                            nullptr, &lost) <= 0 ||
        lost)
        throw std::runtime_error("the short form of " + path + " is not ANSI");
    return bytes;
}

std::string ansiFromUtf8(const std::string& text)
{
    std::wstring wide = wideFromUtf8(text);
    std::string bytes(wide.size() * 2 + 1, '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &bytes[0],
                                     static_cast<int>(bytes.size()), nullptr, nullptr);
    if (length <= 0)
        throw std::runtime_error("cannot convert " + text);
    bytes.resize(static_cast<std::size_t>(length) - 1);
    return bytes;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder)
{
    std::string line = quoteArgument(program);
    for (const std::string& argument : arguments)
        line += " " + quoteArgument(argument);
    return runCommandLine(program, line, workingFolder);
}
