// The windowed launcher as it ships (the release's file), stamped with the
// Windows launchstamp as a team with the archive alone stamps it, under
// Wine with a real window on the X display. Each case lays out a folder,
// starts the launcher as a shortcut or `start` does (a detached process: no
// standard output at all), finds the message box of that process, reads its
// title and text, closes it and compares the exit status. Started with its
// output redirected (a file, a pipe, NUL), or stamped --failure-dialog off,
// the launcher shows no box.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "process_start_win32.h"
#include "test_support.h"

namespace {

struct Watched {
    int status = -1;
    bool boxSeen = false;
    std::string title;
    std::string text;    // the box's static texts, one after another
    std::string output;  // standard output, when redirected
};

struct BoxSearch {
    DWORD processId;
    HWND box;
};

BOOL CALLBACK findBox(HWND window, LPARAM parameter)
{
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search.processId && lstrcmpW(className, L"#32770") == 0 &&
        IsWindowVisible(window)) {
        search.box = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectText(HWND child, LPARAM parameter)
{
    std::wstring& text = *reinterpret_cast<std::wstring*>(parameter);
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"Static") == 0) {
        wchar_t buffer[4096] = {};
        GetWindowTextW(child, buffer, 4096);
        text += buffer;
    }
    return TRUE;
}

// Where the started launcher's standard output goes.
enum class Output {
    none,  // detached, as a shortcut or `start` leaves it
    file,
    pipe,  // as a script that captures the output gives it
    nul,
};

// Starts program in its folder with that output, and waits for it to end;
// a message box of its own is read and closed on the way.
Watched watch(const std::string& program, const std::string& folder, Output to)
{
    Watched result;
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE pipeEnd = INVALID_HANDLE_VALUE;
    std::string outputPath = joinPath(folder, "output.txt");
    DWORD flags = DETACHED_PROCESS;
    BOOL inherit = FALSE;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, TRUE};
    if (to == Output::file || to == Output::nul) {
        output = CreateFileA(to == Output::nul ? "NUL" : outputPath.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                             to == Output::nul ? OPEN_EXISTING : CREATE_ALWAYS, 0, nullptr);
    } else if (to == Output::pipe) {
        // A buffer larger than anything the launcher prints: the launcher
        // never waits for the reader, which reads once it has ended.
        if (!CreatePipe(&pipeEnd, &output, &attributes, 1 << 16))
            output = INVALID_HANDLE_VALUE;
        else
            SetHandleInformation(pipeEnd, HANDLE_FLAG_INHERIT, 0);
    }
    if (to != Output::none) {
        if (output == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "no output handle: error " << GetLastError();
            return result;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = output;
        startup.hStdError = output;
        flags = 0;
        inherit = TRUE;
    }
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    const BOOL started =
        startProcessA(program.c_str(), line.data(), inherit, flags, folder.c_str(), &startup, &process);
    const DWORD startError = GetLastError();
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (!started) {
        if (pipeEnd != INVALID_HANDLE_VALUE)
            CloseHandle(pipeEnd);
        ADD_FAILURE() << "cannot start " << program << ": error " << startError;
        return result;
    }
    // Looked for until the process ends: a box keeps it alive until closed.
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        BoxSearch search = {process.dwProcessId, nullptr};
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (search.box == nullptr)
            continue;
        result.boxSeen = true;
        wchar_t title[512] = {};
        GetWindowTextW(search.box, title, 512);
        result.title = utf8Text(title);
        std::wstring text;
        EnumChildWindows(search.box, collectText, reinterpret_cast<LPARAM>(&text));
        result.text = utf8Text(text);
        PostMessageW(search.box, WM_COMMAND, IDOK, 0);
        WaitForSingleObject(process.hProcess, INFINITE);
        break;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (to == Output::file)
        result.output = readFile(outputPath);
    if (pipeEnd != INVALID_HANDLE_VALUE) {
        // All the launcher wrote is there once it has ended; the pipe may
        // stay open, though: a program started meanwhile (Wine's desktop
        // process, when a box was the desktop's first window) holds the
        // launcher's handles, so only what is there is read.
        char chunk[4096];
        DWORD available = 0, got = 0;
        while (PeekNamedPipe(pipeEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(pipeEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
            result.output.append(chunk, got);
        CloseHandle(pipeEnd);
    }
    return result;
}

// The shipped launcher, stamped into program with the tool's options (a
// plain copy without any).
void placeLauncher(const std::string& program, const std::vector<std::string>& options)
{
    if (options.empty()) {
        copyFile(DIALOG_LAUNCHER, program);
        return;
    }
    std::vector<std::string> arguments = {buildTreePath(DIALOG_LAUNCHER), program};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun stamp = runProgram(buildTreePath(STAMP_TOOL), arguments, ".");
    ASSERT_EQ(stamp.status, 0) << stamp.errorOutput;
}

const std::vector<std::string> g_nameOnly = {"--product-name", "Lexicon Viewer"};

void writeConfig(const std::string& folder, const std::string& jvmPath,
                 const std::string& options, const std::string& mainClass)
{
    writeFile(joinPath(folder, "viewer.properties"), "java_jvmpath=" + jvmPath +
                                                         "\r\njava_options=" + options +
                                                         "\r\njava_mainclass=" + mainClass + "\r\n");
}

struct Case {
    const char* what;
    int status;
    const char* standinSetting;  // NAME=VALUE for the stand-in VM, or ""
    bool realVm;
    std::vector<std::string> lines;  // the box's text, line by line, folder as %F
};

std::string expand(const std::string& text, const std::string& folder)
{
    std::string result = text;
    std::size_t at = result.find("%F");
    if (at != std::string::npos)
        result.replace(at, 2, folder);
    return result;
}

std::string joined(const std::vector<std::string>& lines, const std::string& folder)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + expand(line, folder);
    return text;
}

void layOut(const Case& c, const std::string& folder)
{
    if (c.status == 1)
        return;
    if (c.status == 2) {
        writeConfig(folder, "nowhere\\jvm.dll", "-Da", "app.Main");
        return;
    }
    if (c.realVm) {
        makeFolder(joinPath(folder, "jre"));
        makeFolder(joinPath(folder, "jre\\bin"));
        copyFile(buildTreePath(TEST_VM), joinPath(folder, "jre\\bin\\jvm.dll"));
        copyFile(buildTreePath(APP_JAR), joinPath(folder, "app.jar"));
        writeConfig(folder, "jre\\bin\\jvm.dll",
                    "-Davian.bootstrap=jvm.dll -Djava.class.path=app.jar -Dend.how=throw",
                    "org.example.shipped.Ending");
        return;
    }
    copyFile(buildTreePath(STANDIN_VM), joinPath(folder, "standin_vm.dll"));
    writeConfig(folder, "standin_vm.dll", "-Da", "app.Main");
}

// The stand-in reads its orders from the environment, which the launcher
// inherits.
struct Setting {
    std::string name;
    explicit Setting(const std::string& nameAndValue)
    {
        std::size_t at = nameAndValue.find('=');
        if (at == std::string::npos)
            return;
        name = nameAndValue.substr(0, at);
        SetEnvironmentVariableA(name.c_str(), nameAndValue.substr(at + 1).c_str());
    }
    ~Setting()
    {
        if (!name.empty())
            SetEnvironmentVariableA(name.c_str(), nullptr);
    }
};

// The stand-in's exception text: a to z over and over.
std::string letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"no configuration", 1, "", false,
         {"Can not load jvm arguments from %F\\viewer.properties", "Exit status: 1"}},
        {"no VM library", 2, "", false,
         {"Can not load jvm library from: nowhere\\jvm.dll", "Exit status: 2"}},
        {"VM refused", 3, "STANDIN_VM_CREATE_RESULT=-1", false,
         {"Can not create jvm ", "VM library: standin_vm.dll", "Exit status: 3"}},
        {"no main class", 4, "STANDIN_VM_LACK=class", false,
         {"Call main class failed", "Main class: app.Main", "Exit status: 4"}},
        // A toString() longer than the launcher keeps: its first 511 units.
        {"main threw a long text", 5, "STANDIN_VM_THROW=600", false,
         {"the application's main ended with an exception", "Main class: app.Main",
          "Exception: " + letters(511), "Exit status: 5"}},
        // A fault nothing handled: its line, and its code as the status.
        {"VM faulted", static_cast<int>(0xC0000005u), "STANDIN_VM_FAULT=main:null", false,
         {"The launch faulted: exception 0xC0000005 in standin_vm.dll", "Exit status: 0xC0000005"}},
        {"main threw", 5, "", true,
         {"the application's main ended with an exception",
          "Main class: org.example.shipped.Ending",
          "Exception: java.lang.IllegalStateException: config file missing", "Exit status: 5"}},
    };
    return table;
}

TEST(FailureDialog, EachFailureShowsItsBoxAndKeepsItsStatus)
{
    int row = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        if (c.realVm && std::string(TEST_VM).empty()) {
            std::printf("skipped row without a real VM: %s\n", c.what);
            continue;
        }
        std::string folder = makeScratchFolder("dialog" + std::to_string(row++));
        std::string program = joinPath(folder, "viewer.exe");
        placeLauncher(program, g_nameOnly);
        layOut(c, folder);
        Setting setting(c.standinSetting);

        Watched run = watch(program, folder, Output::none);

        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.boxSeen);
        EXPECT_EQ(run.title, "Lexicon Viewer");
        EXPECT_EQ(run.text, joined(c.lines, folder));
    }
}

// The box names what the user knows: the configuration file by its long
// name, though the launcher reads it by the short one where the code page
// lacks a letter of its folder (the console keeps its line as it was), and
// a file saved as UTF-16 as such, where a missing one, or one that a stray
// NUL cuts short, says nothing more.
TEST(FailureDialog, NamesTheFileAsTheUserKnowsIt)
{
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("java_jvmpath=standin_vm.dll\r\njava_options=-Da\r\n"
                              "java_mainclass=app.Main\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string missing = "Can not load jvm arguments from %F\\viewer.properties";
    // A stray NUL in a file of ANSI text ends its text too, but says
    // nothing of UTF-16.
    const std::string strayNul = std::string("java_jvmpath=standin_vm.dll\r\n\0java_options=-Da\r\n"
                                             "java_mainclass=app.Main\r\n",
                                             73);
    const struct {
        const char* what;
        const char* folderName;  // UTF-8, a folder of its own inside the scratch one
        std::string configuration;  // none when empty
        std::vector<std::string> lines;
    } rows[] = {
        {"a folder named outside the code page", "Mein B\xC3\xBCro \xE6\x97\xA5\xE6\x9C\xAC", "",
         {missing, "Exit status: 1"}},
        {"a stray NUL", "plain", strayNul, {missing, "Exit status: 1"}},
        {"saved as UTF-16", "plain", utf16,
         {missing,
          "Configuration file: saved as UTF-16: its NUL bytes end the text, so no key is found; "
          "save it as ANSI or UTF-8 text",
          "Exit status: 1"}},
        {"saved as UTF-16, the folder named outside the code page",
         "\xE6\x97\xA5\xE6\x9C\xAC", utf16,
         {missing,
          "Configuration file: saved as UTF-16: its NUL bytes end the text, so no key is found; "
          "save it as ANSI or UTF-8 text",
          "Exit status: 1"}},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string parent = makeScratchFolder("long" + std::to_string(number++));
        const std::string folder = makeFolderUtf8(parent, row.folderName);
        const std::string longFolder = joinPath(parent, row.folderName);
        std::string program = joinPath(folder, "viewer.exe");
        placeLauncher(program, g_nameOnly);
        if (!row.configuration.empty()) {
            copyFile(buildTreePath(STANDIN_VM), joinPath(folder, "standin_vm.dll"));
            writeFile(joinPath(folder, "viewer.properties"), row.configuration);
        }

        Watched run = watch(program, folder, Output::none);

        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.boxSeen);
        EXPECT_EQ(run.text, joined(row.lines, longFolder));
    }
}

// The box's title is the stamped file description, else the product name,
// else the program's own file name; stamping the box on again changes
// nothing of it.
TEST(FailureDialog, TitledByTheStampedVersionBlockOrTheFileName)
{
    const struct {
        const char* what;
        std::vector<std::string> options;
        const char* title;
    } rows[] = {
        {"as shipped", {}, "viewer.exe"},
        {"a description and a name",
         {"--product-name", "Lexicon", "--file-description", "Lexicon: Words & More"},
         "Lexicon: Words & More"},
        {"the box stamped on", {"--failure-dialog", "on"}, "viewer.exe"},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string folder = makeScratchFolder("title" + std::to_string(number++));
        std::string program = joinPath(folder, "viewer.exe");
        placeLauncher(program, row.options);

        Watched run = watch(program, folder, Output::none);

        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.boxSeen);
        EXPECT_EQ(run.title, row.title);
    }
}

// With somewhere for its output to go (a file, a pipe that a script reads,
// NUL) the launcher prints as always and shows nothing: a modal box would
// hang the script. Stamped --failure-dialog off, it never shows one, and a
// later stamp of another value (a name) keeps that setting.
TEST(FailureDialog, NoBoxWithOutputRedirectedOrStampedOff)
{
    const std::vector<std::string> off = {"--failure-dialog", "off"};
    const std::vector<std::string> offAndName = {"--failure-dialog", "off", "--product-name",
                                                 "Lexicon Viewer"};
    struct Row {
        const char* what;
        const std::vector<std::string>& options;
        Output to;
    } rows[] = {
        {"output to a file", g_nameOnly, Output::file},
        {"output to a pipe", g_nameOnly, Output::pipe},
        {"output to NUL", g_nameOnly, Output::nul},
        {"stamped off, no output", off, Output::none},
        {"stamped off with a name, no output", offAndName, Output::none},
        {"stamped off, output to a file", off, Output::file},
    };
    int number = 0;
    for (const Row& row : rows) {
        for (const Case& c : cases()) {
            if (c.realVm)
                continue;
            SCOPED_TRACE(std::string(row.what) + ": " + c.what);
            std::string folder = makeScratchFolder("nobox" + std::to_string(number++));
            std::string program = joinPath(folder, "viewer.exe");
            placeLauncher(program, row.options);
            layOut(c, folder);
            Setting setting(c.standinSetting);

            Watched run = watch(program, folder, row.to);

            EXPECT_EQ(run.status, c.status);
            EXPECT_FALSE(run.boxSeen) << run.text;
            if (row.to == Output::file || row.to == Output::pipe) {
                EXPECT_NE(run.output.find(expand(c.lines.front(), folder) + "\r\n"),
                          std::string::npos)
                    << run.output;
            }
        }
    }
}

// The launch check reads the setting from the program as stamped, and says
// whether the box can show.
TEST(FailureDialog, TheLaunchCheckSaysWhetherTheBoxShows)
{
    const std::string shown =
        "failure box: shown when its output goes nowhere (launchstamp --failure-dialog off: never)";
    const std::string never =
        "failure box: never shown (stamped off; launchstamp --failure-dialog on shows it)";
    const std::vector<std::string> off = {"--failure-dialog", "off"};
    const std::vector<std::string> on = {"--failure-dialog", "on"};
    const struct {
        const char* what;
        const std::vector<std::string>& options;
        bool namedAfter;  // stamped once more, with a name only
        const std::string& says;
    } rows[] = {
        {"as shipped", {}, false, shown},
        {"stamped on", on, false, shown},
        {"stamped off", off, false, never},
        {"stamped off, then a name", off, true, never},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string folder = makeScratchFolder("check" + std::to_string(number++));
        std::string program = joinPath(folder, "viewer.exe");
        placeLauncher(program, row.options);
        if (row.namedAfter) {
            std::string named = joinPath(folder, "named.exe");
            const ProgramRun stamp =
                runProgram(buildTreePath(STAMP_TOOL), {program, named, "--product-name", "Lexicon"}, ".");
            ASSERT_EQ(stamp.status, 0) << stamp.errorOutput;
            program = named;
        }
        writeConfig(folder, "jre\\bin\\jvm.dll", "-Dx=1", "Hello");
        const ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), {program}, folder);
        EXPECT_NE(check.output.find("  " + row.says), std::string::npos) << check.output;
    }
}

}  // namespace

namespace {

// The box's code loads the system's VERSION and USER32 by name once a start
// has failed. Windows looks in the program's folder first for a DLL that
// is not a KnownDLL (VERSION is none): a DLL of that name in a downloads
// folder would run inside the launcher. Wine is told to take a planted
// copy first, as Windows does (USER32, a KnownDLL, as well, for good
// measure); the box still shows its title from the version block, and no
// planted DLL runs.
TEST(FailureDialog, DllsPlantedBesideTheProgramNeverRun)
{
    const char* names[] = {"version.dll", "user32.dll"};
    std::string folder = makeScratchFolder("planted");
    std::string program = joinPath(folder, "viewer.exe");
    placeLauncher(program, g_nameOnly);
    for (const char* name : names)
        copyFile(buildTreePath(PLANTED_DLL), joinPath(folder, name));
    // Wine reads its overrides from the environment this run started with.
    char overrides[512] = {};
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    ASSERT_NE(std::string(overrides).find("version,user32=n,b"), std::string::npos) << overrides;

    Watched run = watch(program, folder, Output::none);

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.boxSeen);
    EXPECT_EQ(run.title, "Lexicon Viewer");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetFileAttributesA(joinPath(folder, std::string(name) + ".ran").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
