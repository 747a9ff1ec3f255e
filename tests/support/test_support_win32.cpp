#include "test_support.h"

#include <windows.h>

#include <cstdlib>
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
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root = utf8Text(temp) + "launcher-tests-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryW(wideText(root).c_str(), nullptr);
        std::atexit(removeScratchRoot);
    }
    return root;
}

void removeTree(const std::string& path)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(wideText(path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = utf8Text(entry.cFileName);
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(wideText(child).c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(wideText(path).c_str());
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
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, flags, text.data(), size, &wide[0], length) == length;
}

bool ascii(const std::string& text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7f)
            return false;
    }
    return true;
}

template <typename Startup>
Startup startupWith(HANDLE output, HANDLE error)
{
    Startup startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    return startup;
}

// ASCII reads the same in every code page and goes through the ANSI call,
// whose limits some tests stand at; other text (a checkout folder's name in
// UTF-8, say) through the wide call.
bool startProcess(const std::string& program, const std::string& commandLine,
                  const std::string& folder, HANDLE output, HANDLE error,
                  PROCESS_INFORMATION& process)
{
    if (ascii(program) && ascii(commandLine) && ascii(folder)) {
        STARTUPINFOA startup = startupWith<STARTUPINFOA>(output, error);
        std::string line = commandLine;
        return CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                              folder.c_str(), &startup, &process);
    }
    STARTUPINFOW startup = startupWith<STARTUPINFOW>(output, error);
    std::wstring line = wideText(commandLine);
    return CreateProcessW(wideText(program).c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                          wideText(folder).c_str(), &startup, &process);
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

ProgramRun runCommandLine(const std::string& program, const std::string& commandLine,
                          const std::string& workingFolder)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readOut, writeOut, readErr, writeErr;
    if (!CreatePipe(&readOut, &writeOut, &inherit, 0) ||
        !CreatePipe(&readErr, &writeErr, &inherit, 1 << 20))
        throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(readOut, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(readErr, HANDLE_FLAG_INHERIT, 0);

    PROCESS_INFORMATION process = {};
    if (!startProcess(program, commandLine, workingFolder, writeOut, writeErr, process))
        throw std::runtime_error("CreateProcess failed for " + program);
    CloseHandle(writeOut);
    CloseHandle(writeErr);
    // Read until the program ends, not until the pipes close: a program it
    // started may hold them (under Wine a child always gets its parent's
    // standard handles) long after. Once it has ended, all it wrote is there.
    ProgramRun run;
    for (;;) {
        const bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        const bool read = drain(readOut, run.output) | drain(readErr, run.errorOutput);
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
    CloseHandle(readOut);
    CloseHandle(readErr);
    return run;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder)
{
    std::string line = quoteArgument(program);
    for (const std::string& argument : arguments)
        line += " " + quoteArgument(argument);
    return runCommandLine(program, line, workingFolder);
}
