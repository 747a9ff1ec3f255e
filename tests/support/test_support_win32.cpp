#include "test_support.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "process_start_win32.h"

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
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root = utf8Text(temp) + "launcher-tests-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryW(wideText(root).c_str(), nullptr);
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
    removeWideTree(wideText(path));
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

// One conversion at a time; false when the text is not in that code page.
bool convert(UINT codePage, DWORD flags, const std::string& text, std::wstring& wide)
{
    wide.clear();
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, flags, text.data(), size, &wide[0], length) == length;
}

}  // namespace

std::wstring wideText(const std::string& text)
{
    std::wstring wide;
    if (!convert(CP_UTF8, MB_ERR_INVALID_CHARS, text, wide) && !convert(CP_ACP, 0, text, wide))
        throw std::runtime_error("cannot convert " + text);
    return wide;
}

std::string utf8Text(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &narrow[0], length, nullptr, nullptr);
    return narrow;
}

std::vector<std::string> utf8Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Text(words[i]));
    LocalFree(words);
    return arguments;
}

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
    if (!CreateDirectoryW(wideText(path).c_str(), nullptr))
        throw std::runtime_error("cannot create " + path);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as empty.
    std::string text;
    HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    CloseHandle(file);
    return text;
}

void copyFile(const std::string& from, const std::string& to)
{
    if (!CopyFileW(wideText(from).c_str(), wideText(to).c_str(), FALSE))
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
    std::wstring wide;
    if (!convert(CP_UTF8, MB_ERR_INVALID_CHARS, text, wide))
        throw std::runtime_error("not UTF-8: " + text);
    return wide;
}

// Why the last start failed, for the message: the system's error code and
// whatever the half-started program wrote to its standard error.
std::string startFailure(OutputPipes& pipes)
{
    std::string text = " (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(pipes.writeOut);
    CloseHandle(pipes.writeErr);
    std::string written;
    drain(pipes.readErr, written);
    CloseHandle(pipes.readOut);
    CloseHandle(pipes.readErr);
    return written.empty() ? text : text + ": " + written;
}

// Whether a program told of a child of its own that Wine failed to start
// (the launch check's dry run names the system's error): worth one more run.
bool childNotStartedByWine(const ProgramRun& run, const std::string& name)
{
    const std::string said = "could not be started (error 1359)";
    if (run.output.find(said) == std::string::npos && run.errorOutput.find(said) == std::string::npos)
        return false;
    return wineFailedToStart(ERROR_INTERNAL_ERROR, "the child of " + name);
}

ProgramRun runWideOnce(const std::wstring& program, std::wstring line, const std::wstring& folder,
                       const std::string& name)
{
    OutputPipes pipes = makeOutputPipes();
    STARTUPINFOW startup = startupWith<STARTUPINFOW>(pipes);
    PROCESS_INFORMATION process = {};
    if (!startProcessW(program.c_str(), &line[0], TRUE, 0, folder.c_str(), &startup, &process,
                       name)) {
        const std::string error = startFailure(pipes);
        throw std::runtime_error("CreateProcessW failed for " + name + error);
    }
    return collectRun(process, pipes);
}

ProgramRun runWide(const std::wstring& program, const std::wstring& line,
                   const std::wstring& folder, const std::string& name)
{
    ProgramRun run = runWideOnce(program, line, folder, name);
    if (childNotStartedByWine(run, name))
        run = runWideOnce(program, line, folder, name);
    return run;
}

ProgramRun runAnsiOnce(const std::string& program, std::string line,
                       const std::string& workingFolder)
{
    OutputPipes pipes = makeOutputPipes();
    STARTUPINFOA startup = startupWith<STARTUPINFOA>(pipes);
    PROCESS_INFORMATION process = {};
    if (!startProcessA(program.c_str(), &line[0], TRUE, 0, workingFolder.c_str(), &startup,
                       &process)) {
        const std::string error = startFailure(pipes);
        throw std::runtime_error("CreateProcessA failed for " + program + error);
    }
    return collectRun(process, pipes);
}

bool ascii(const std::string& text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7f)
            return false;
    }
    return true;
}

}  // namespace

// ASCII reads the same in every code page and goes through the ANSI call,
// whose limits some tests stand at; other text (a checkout folder's name in
// UTF-8, say) through the wide call.
ProgramRun runCommandLine(const std::string& program, const std::string& commandLine,
                          const std::string& workingFolder)
{
    if (!ascii(program) || !ascii(commandLine) || !ascii(workingFolder))
        return runWide(wideText(program), wideText(commandLine), wideText(workingFolder), program);
    ProgramRun run = runAnsiOnce(program, commandLine, workingFolder);
    if (childNotStartedByWine(run, program))
        run = runAnsiOnce(program, commandLine, workingFolder);
    return run;
}

ProgramRun runCommandLineUtf8(const std::string& program, const std::string& commandLine,
                              const std::string& workingFolder)
{
    return runWide(wideFromUtf8(program), wideFromUtf8(commandLine), wideFromUtf8(workingFolder),
                   program);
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

bool wineFailedToStart(DWORD error, const std::string& name)
{
    if (error != ERROR_INTERNAL_ERROR)
        return false;
    std::fprintf(stderr,
                 "retrying: Wine could not start %s (error 1359, ERROR_INTERNAL_ERROR: the new "
                 "process ended before its program ran); starting it once more\n",
                 name.c_str());
    std::fflush(stderr);
    Sleep(200);
    return true;
}

BOOL startProcessA(const char* program, char* commandLine, BOOL inherit, DWORD flags,
                   const char* folder, STARTUPINFOA* startup, PROCESS_INFORMATION* process)
{
    // CreateProcess may write into the line: the retry gets it as given.
    const std::string line = commandLine;
    BOOL started = CreateProcessA(program, commandLine, nullptr, nullptr, inherit, flags, nullptr,
                                  folder, startup, process);
    if (!started && wineFailedToStart(GetLastError(), program != nullptr ? program : line)) {
        std::string copy = line;
        started = CreateProcessA(program, &copy[0], nullptr, nullptr, inherit, flags, nullptr,
                                 folder, startup, process);
    }
    return started;
}

BOOL startProcessW(const wchar_t* program, wchar_t* commandLine, BOOL inherit, DWORD flags,
                   const wchar_t* folder, STARTUPINFOW* startup, PROCESS_INFORMATION* process,
                   const std::string& name)
{
    const std::wstring line = commandLine;
    BOOL started = CreateProcessW(program, commandLine, nullptr, nullptr, inherit, flags, nullptr,
                                  folder, startup, process);
    if (!started && wineFailedToStart(GetLastError(), name)) {
        std::wstring copy = line;
        started = CreateProcessW(program, &copy[0], nullptr, nullptr, inherit, flags, nullptr,
                                 folder, startup, process);
    }
    return started;
}
