// The launch check against the real launchers. Each row lays out a real
// folder (launchers, configuration, libraries), runs the check on each
// launcher there, then that launcher, both from an unrelated folder, and
// requires:
//   - the check's exit status to be the launcher's real status;
//   - the check's last line to quote the line the launcher really printed;
//   - the report to name what stands in the way.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
const std::string ext = ".dll";
const std::string vmFile = "jre/bin/jvm.dll";
const char* const programNames[] = {"viewer_c.exe", "viewer.exe"};
const char* const bareNames[] = {"viewer_c.exe", "viewer.exe"};
#else
const std::string ext = ".so";
const std::string vmFile = "jre/lib/libjvm.so";
const char* const programNames[] = {"viewer_c.bin", "viewer.bin"};
// Linux programs rarely have an extension.
const char* const bareNames[] = {"viewer_c", "viewer"};
#endif
const char* const builtLaunchers[] = {CONLAUNCHER, GUILAUNCHER};
const char* const buildNames[] = {"console", "windowed"};
const std::string companion = "vm_companion" + ext;

// A path below a folder, written with slashes, in native form.
std::string below(const std::string& folder, const std::string& relative)
{
    std::string path = joinPath(folder, relative);
#ifdef _WIN32
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
#endif
    return path;
}

std::string native(const std::string& relative)
{
    std::string path = relative;
#ifdef _WIN32
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
#endif
    return path;
}

struct Folder {
    std::string launchers;  // the folder holding both launchers
    bool bare = false;      // launchers without extension (Linux)
    std::string program(int build) const
    {
        return joinPath(launchers, bare ? bareNames[build] : programNames[build]);
    }
    std::string configPath() const { return joinPath(launchers, "viewer.properties"); }
    // Places a built file at a path below the launchers' folder, making its folders.
    void place(const std::string& built, const std::string& relative) const
    {
        std::string path = launchers;
        std::string rest = relative;
        for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
            path = joinPath(path, rest.substr(0, slash));
            if (readFile(path).empty())
                makeFolderOnce(path);
            rest = rest.substr(slash + 1);
        }
        copyFile(buildTreePath(built), joinPath(path, rest));
    }
    void configure(const std::string& jvmPath, const std::string& options,
                   const std::string& mainClass) const
    {
        writeFile(configPath(), "java_jvmpath=" + jvmPath + "\njava_options=" + options +
                                    "\njava_mainclass=" + mainClass + "\n");
    }
    static void makeFolderOnce(const std::string& path)
    {
        try {
            makeFolder(path);
        } catch (const std::exception&) {
            // There already.
        }
    }
};

struct Row {
    const char* name;
    int status;  // the launcher's status; -1 when the row only requires agreement
    std::vector<std::string> reportHas;
    // Lays out the folder; a non-empty result is the reason to skip the row.
    std::function<std::string(const Folder&)> lay;
    std::string launchersBelow = "";  // a subfolder for the launchers
    bool bare = false;
    std::string launcherOutputHas = "";
    // A folder below the launchers' put first on this search variable
    // (PATH, LD_LIBRARY_PATH) while the check and the launcher run.
    const char* searchVariable = nullptr;
    std::string searchFolder = "";
    // launchersBelow is a UTF-8 name the ANSI code page may lack: the folder
    // is laid out through its short form, and both programs are started by
    // the long one through the wide calls.
    bool wideName = false;
    std::vector<std::string> reportLacks = {};
    // The launcher's own arguments; the check takes them after "--".
    std::vector<std::string> arguments = {};
    // Launchers of another build, in place of this build's.
    std::vector<std::string> launchers = {};
    // The check's own options, before the launcher's path.
    std::vector<std::string> checkOptions = {};
    // What the check's last line holds besides the status.
    std::string lastLineHas = "";
    // Windows: the launcher's arguments as a command tail in UTF-8, given to
    // both programs through the wide call (the check takes it after "--").
    std::string wideTail = "";
    // Built files placed beside a copy of the check, which then runs in
    // place of the built one: {built file, name}.
    std::vector<std::pair<std::string, std::string>> besideTheCheck = {};
    // Environment variables set while the check and the launcher run.
    std::vector<std::pair<std::string, std::string>> environment = {};
    // A file below the launchers' folder the launcher's own start leaves
    // (the check leaves none): shows that the row's option acts.
    std::string launcherLeaves = "";
};

// A search variable with a folder in front, for the guard's lifetime.
class SearchFirst {
public:
    SearchFirst(const char* name, const std::string& folder) : name_(name)
    {
        if (name_ == nullptr)
            return;
#ifdef _WIN32
        char value[32768];
        DWORD length = GetEnvironmentVariableA(name_, value, sizeof value);
        had_ = length > 0 && length < sizeof value;
        old_ = had_ ? value : "";
        SetEnvironmentVariableA(name_, (folder + (had_ ? ";" + old_ : "")).c_str());
#else
        const char* value = getenv(name_);
        had_ = value != nullptr;
        old_ = had_ ? value : "";
        setenv(name_, (folder + (had_ ? ":" + old_ : "")).c_str(), 1);
#endif
    }
    ~SearchFirst()
    {
        if (name_ == nullptr)
            return;
#ifdef _WIN32
        SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr);
#else
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
#endif
    }
    SearchFirst(const SearchFirst&) = delete;
    SearchFirst& operator=(const SearchFirst&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// An environment variable set for the guard's lifetime.
class Setting {
public:
    Setting(const std::string& name, const std::string& value) : name_(name)
    {
#ifdef _WIN32
        SetEnvironmentVariableA(name_.c_str(), value.c_str());
#else
        setenv(name_.c_str(), value.c_str(), 1);
#endif
    }
    ~Setting()
    {
#ifdef _WIN32
        SetEnvironmentVariableA(name_.c_str(), nullptr);
#else
        unsetenv(name_.c_str());
#endif
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    std::string name_;
};

const std::string& elsewhere()
{
    static const std::string folder = makeScratchFolder("elsewhere");
    return folder;
}

// Every file below folder: its path, its bytes and when it was written.
void snapshotInto(const std::string& folder, std::map<std::string, std::string>& files)
{
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = joinPath(folder, name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[path] = "(folder)";
            snapshotInto(path, files);
        } else {
            files[path] = std::to_string(found.ftLastWriteTime.dwHighDateTime) + "." +
                          std::to_string(found.ftLastWriteTime.dwLowDateTime) + ":" + readFile(path);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
#else
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = joinPath(folder, name);
        struct stat facts;
        if (lstat(path.c_str(), &facts) != 0)
            continue;
        if (S_ISDIR(facts.st_mode)) {
            // A file made and removed again leaves the folder's time.
            files[path] = "(folder) " + std::to_string(facts.st_mtim.tv_sec) + "." +
                          std::to_string(facts.st_mtim.tv_nsec);
            snapshotInto(path, files);
        } else {
            files[path] = std::to_string(facts.st_mtim.tv_sec) + "." +
                          std::to_string(facts.st_mtim.tv_nsec) + ":" + readFile(path);
        }
    }
    closedir(directory);
#endif
}

std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    snapshotInto(folder, files);
    return files;
}

std::string lastLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::size_t start = text.find_last_of('\n');
    std::string line = start == std::string::npos ? text : text.substr(start + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " -Dw" : "-Dw") + std::to_string(i);
    return text;
}

// A class file of any binary name with a static main that returns: javac
// writes no names such as He-lo, other compilers do. Version 49, so that no
// stack map is needed.
std::string classFile(const std::string& name)
{
    auto u2 = [](std::size_t v) { return std::string{char(v >> 8), char(v & 255)}; };
    auto utf8 = [u2](const std::string& text) { return '\x01' + u2(text.size()) + text; };
    std::string pool = utf8(name) + "\x07" + u2(1) + utf8("java/lang/Object") + "\x07" + u2(3) +
                       utf8("main") + utf8("([Ljava/lang/String;)V") + utf8("Code");
    std::string code = u2(0) + u2(1) + std::string("\0\0\0\x01\xB1", 5) + u2(0) + u2(0);
    return std::string("\xCA\xFE\xBA\xBE\0\0\0\x31", 8) + u2(8) + pool + u2(0x21) + u2(2) +
           u2(4) + u2(0) + u2(0) + u2(1) + u2(9) + u2(5) + u2(6) + u2(1) + u2(7) +
           std::string("\0\0", 2) + u2(code.size()) + code + u2(0);
}

void runRow(const Row& row)
{
    Folder folder;
    std::string root = makeScratchFolder(row.name);
    folder.launchers = root;
    if (row.wideName) {
#ifdef _WIN32
        folder.launchers = makeFolderUtf8(root, row.launchersBelow);
#endif
    } else if (!row.launchersBelow.empty()) {
        folder.launchers = joinPath(root, row.launchersBelow);
        makeFolder(folder.launchers);
    }
    folder.bare = row.bare;
    for (int build = 0; build < 2; ++build) {
        std::string built = row.launchers.empty() ? builtLaunchers[build] : row.launchers[build];
        copyFile(buildTreePath(built), folder.program(build));
    }
    std::string skip = row.lay(folder);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    std::string checkProgram = buildTreePath(LAUNCHCHECK);
    if (!row.besideTheCheck.empty()) {
        std::string checkFolder = joinPath(root, "check");
        makeFolder(checkFolder);
        std::string built = LAUNCHCHECK;
        checkProgram = joinPath(checkFolder, built.substr(built.find_last_of("/\\") + 1));
        copyFile(buildTreePath(LAUNCHCHECK), checkProgram);
        for (const auto& file : row.besideTheCheck)
            copyFile(buildTreePath(file.first), joinPath(checkFolder, file.second));
    }
    SearchFirst search(row.searchVariable, below(folder.launchers, row.searchFolder));
    std::vector<std::unique_ptr<Setting>> settings;
    for (const auto& variable : row.environment)
        settings.push_back(std::make_unique<Setting>(variable.first, variable.second));

    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(std::string(row.name) + ", " + buildNames[build] + " launcher");
        ProgramRun check, run;
        if (!row.wideTail.empty()) {
#ifdef _WIN32
            const std::string program = folder.program(build);
            check = runCommandLineUtf8(buildTreePath(LAUNCHCHECK),
                                       "launchcheck \"" + program + "\" -- " + row.wideTail,
                                       elsewhere());
            run = runCommandLineUtf8(program, "\"" + program + "\" " + row.wideTail, elsewhere());
#endif
        } else if (row.wideName) {
#ifdef _WIN32
            const std::string program = joinPath(joinPath(root, row.launchersBelow),
                                                 programNames[build]);
            check = runCommandLineUtf8(checkProgram,
                                       "launchcheck \"" + program + "\"", elsewhere());
            run = runCommandLineUtf8(program, "\"" + program + "\"", elsewhere());
#endif
        } else {
            std::vector<std::string> checkArguments = row.checkOptions;
            checkArguments.push_back(folder.program(build));
            if (!row.arguments.empty())
                checkArguments.push_back("--");
            checkArguments.insert(checkArguments.end(), row.arguments.begin(), row.arguments.end());
            std::map<std::string, std::string> before = snapshot(folder.launchers);
            std::map<std::string, std::string> beforeHere = snapshot(elsewhere());
            check = runProgram(checkProgram, checkArguments, elsewhere());
            // The check changes no file, in the launchers' folder or its own.
            EXPECT_TRUE(snapshot(folder.launchers) == before) << check.output;
            EXPECT_TRUE(snapshot(elsewhere()) == beforeHere) << check.output;
            run = runProgram(folder.program(build), row.arguments, elsewhere());
            if (!row.launcherLeaves.empty()) {
                const std::string left = below(folder.launchers, row.launcherLeaves);
                EXPECT_NE(readFile(left), "") << run.output;
                std::remove(left.c_str());
            }
        }
        EXPECT_EQ(check.errorOutput, "");
        EXPECT_EQ(check.status, run.status) << "check:\n" << check.output << "launcher:\n" << run.output;
        if (row.status >= 0) {
            EXPECT_EQ(run.status, row.status) << run.output;
        }
        std::string predicted = lastLine(check.output);
        std::string prefix = "status " + std::to_string(run.status);
        EXPECT_EQ(predicted.compare(0, prefix.size(), prefix), 0) << predicted;
        const std::string quoted = ", the launcher prints: ";
        if (run.status != 0) {
            EXPECT_NE(predicted.find(quoted), std::string::npos) << predicted;
            if (predicted.find(quoted) != std::string::npos) {
                EXPECT_EQ(predicted.substr(predicted.find(quoted) + quoted.size()),
                          lastLine(run.output));
            }
        }
        if (!row.lastLineHas.empty()) {
            EXPECT_NE(predicted.find(row.lastLineHas), std::string::npos) << predicted;
        }
        for (const std::string& line : row.reportHas) {
            EXPECT_NE(check.output.find(line), std::string::npos) << "no \"" << line << "\" in:\n"
                                                                   << check.output;
        }
        for (const std::string& line : row.reportLacks) {
            EXPECT_EQ(check.output.find(line), std::string::npos) << "\"" << line << "\" in:\n"
                                                                   << check.output;
        }
        if (!row.launcherOutputHas.empty()) {
            EXPECT_NE(run.output.find(row.launcherOutputHas), std::string::npos) << run.output;
        }
    }
}

const std::string standinOptions = "-Dx=1";

// A row whose folder holds built files, each at its place below the
// launchers' folder, and a configuration of the VM library at vmFile.
Row placedRow(const char* name, int status, const std::string& reportHas,
              const std::vector<std::pair<std::string, std::string>>& files)
{
    return {name, status, {reportHas}, [files](const Folder& f) {
                for (const auto& file : files)
                    f.place(file.first, file.second);
                f.configure(native(vmFile), standinOptions, "Hello");
                return std::string();
            }};
}

std::vector<Row> rows()
{
    std::vector<Row> table = {
        {"healthy_standin", 0, {"exports JNI_CreateJavaVM: yes", "status 0: nothing stands"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
        // -Xss past the reserve: what the VM does with main's thread, and the way out.
        {"stack_of_main_with_xss", 0,
#ifdef _WIN32
         {"Stack of main", "reserve in the launcher's header: 2 MiB (2097152 bytes)",
          "-Xss asks for 64 MiB, more than main's 2 MiB: the VM then trusts its",
          "give main that stack with launchstamp --stack-size 64m (make dist STACK_SIZE=64m), or ask for less"},
#else
         {"Stack of main", "ulimit -s of the shell that starts it (this check's own): ",
          "give main more with ulimit -s in the shell that starts it"},
#endif
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions + " -Xss64m", "Hello");
             return "";
         }},
        {"library_missing", 2, {"exists: no"},
         [](const Folder& f) {
             f.configure(native("jre/none" + ext), standinOptions, "Hello");
             return "";
         }},
        {"library_is_no_vm", 2,
         {"exports JNI_CreateJavaVM: no", "exports JNI_GetDefaultJavaVMInitArgs: no"},
         [](const Folder& f) {
             f.place(VM_COMPANION, vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
        {"library_lacks_one_export", 2,
         {"exports JNI_CreateJavaVM: no", "exports JNI_GetDefaultJavaVMInitArgs: yes"},
         [](const Folder& f) {
             f.place(STANDIN_VM_NO_CREATE, vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
        {"library_cut_short", 2, {"cut short"},
         [](const Folder& f) {
             f.place(VM_COMPANION, vmFile);
             std::string path = below(f.launchers, vmFile);
             writeFile(path, readFile(path).substr(0, 300));
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
#ifdef _WIN32
        // Not on the first load's search, but on the second's.
        {"companion_beside_the_vm", 0,
         {companion + ": NOT FOUND", "loads the VM once more", native("jre/bin/") + companion},
#else
        {"companion_beside_the_vm", 2, {companion + ": NOT FOUND", "(note): a copy lies beside the VM library"},
#endif
         [](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, vmFile);
             f.place(VM_COMPANION, native(vmFile).substr(0, vmFile.rfind('/')) + "/" + companion);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
#ifdef _WIN32
        // The loader searches the application's folder: the launcher's.
        {"companion_beside_the_launcher", 0, {companion + ": "},
#else
        // Linux searches no program's folder.
        {"companion_beside_the_launcher", 2, {companion + ": NOT FOUND"},
#endif
         [](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, vmFile);
             f.place(VM_COMPANION, companion);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         }},
#ifdef _WIN32
        // A bare name is searched for, ".dll" added: the launcher's folder comes first.
        {"library_by_bare_name", 0, {"searched for: myvm.dll", "exports JNI_CreateJavaVM: yes"},
#else
        // A name without a slash is searched for, never in the launcher's folder.
        {"library_by_bare_name", 2, {"file: NOT FOUND"},
#endif
         [](const Folder& f) {
             f.place(STANDIN_VM, "myvm" + ext);
             f.configure(ext == ".dll" ? "myvm" : "myvm.so", standinOptions, "Hello");
             return "";
         }},
        {"key_in_wrong_case", 1, {"java_mainclass: missing", "near miss on line 3: Java_MainClass"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath=" + native(vmFile) + "\njava_options=" +
                                           standinOptions + "\nJava_MainClass=Hello\n");
             return "";
         }},
        {"key_spelt_otherwise", 1, {"java_jvmpath: missing", "near miss on line 1: java_jvm_path"},
         [](const Folder& f) {
             writeFile(f.configPath(), "java_jvm_path=" + native(vmFile) + "\njava_options=" +
                                           standinOptions + "\njava_mainclass=Hello\n");
             return "";
         }},
        {"key_with_a_letter_missing", 1, {"java_options: missing", "near miss on line 2: java_option"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath=" + native(vmFile) + "\njava_option=" +
                                           standinOptions + "\njava_mainclass=Hello\n");
             return "";
         }},
        {"key_with_letters_swapped", 1,
         {"java_mainclass: missing", "near miss on line 3: java_mainclsas"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath=" + native(vmFile) + "\njava_options=" +
                                           standinOptions + "\njava_mainclsas=Hello\n");
             return "";
         }},
        {"configuration_saved_as_utf16", 1,
         {"found: yes, 3 bytes of text", "saved as UTF-16", "java_jvmpath: missing"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             std::string text = "java_jvmpath=" + native(vmFile) + "\r\njava_options=" +
                                standinOptions + "\r\njava_mainclass=Hello\r\n";
             std::string wide = "\xFF\xFE";
             for (char c : text)
                 wide += std::string(1, c) + '\0';
             writeFile(f.configPath(), wide);
             return "";
         }},
        // A comment in Japanese first: no NUL among the first 64 bytes, and
        // the byte order mark alone tells UTF-16, either order.
        {"configuration_saved_as_utf16_behind_a_japanese_comment", 1,
         {"saved as UTF-16", "java_jvmpath: missing"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             std::string wide = "\xFF\xFE";
             for (int i = 0; i < 40; ++i)
                 wide += "\x2D\x8A\x9A\x5B";  // U+8A2D U+5B9A
             for (char c : "\r\njava_jvmpath=" + native(vmFile) + "\r\n")
                 wide += std::string(1, c) + '\0';
             writeFile(f.configPath(), wide);
             return "";
         }},
        // No mark, and a folder named in Japanese within the first 32
        // letters: a NUL for every third byte or more still tells UTF-16.
        {"configuration_saved_as_utf16_without_a_mark_naming_a_japanese_folder", 1,
         {"saved as UTF-16", "java_jvmpath: missing"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             std::string wide;
             for (char c : std::string("java_jvmpath=C:\\Apps\\v"))
                 wide += std::string(1, c) + '\0';
             for (int i = 0; i < 10; ++i)
                 wide += "\xE5\x65\x2C\x67";  // U+65E5 U+672C
             for (char c : "\\jvm.dll\r\n")
                 wide += std::string(1, c) + '\0';
             writeFile(f.configPath(), wide);
             return "";
         }},
        {"configuration_saved_as_utf16_big_endian_behind_a_japanese_comment", 1,
         {"saved as UTF-16", "java_jvmpath: missing"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             std::string wide = "\xFE\xFF";
             for (int i = 0; i < 40; ++i)
                 wide += "\x8A\x2D\x5B\x9A";
             for (char c : "\r\njava_jvmpath=" + native(vmFile) + "\r\n")
                 wide += std::string(1, '\0') + c;
             writeFile(f.configPath(), wide);
             return "";
         }},
        {"arguments_make_the_options_too_long", 1,
         {"given after --: 1", "the arguments make the option text too long"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), std::string(4000, 'o'), "Hello");
             return "";
         },
         "", false, "", nullptr, "", false, {}, {"-D" + std::string(100, 'x')}},
        {"arguments_join_the_options", 0,
         {"given after --: 2", "[-Dfrom.argument=1]", "[second]", "a bare word"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         },
         "", false, "option [-Dfrom.argument=1]", nullptr, "", false, {},
         {"-Dfrom.argument=1", "second"}},
        // -XX words of no form HotSpot sets a flag from set nothing, so neither
        // gives the other's setting again; nor does a name past the review's
        // room for it.
        {"options_xx_words_of_no_form", 0,
         {"[-XX:no.such]", "[-XX:other.word]", "taken by the VM if it knows the flag"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions + " -XX:no.such -XX:other.word", "Hello");
             return "";
         },
         "", false, "", nullptr, "", false, {"given again"}},
        {"options_xx_name_past_the_key", 0,
         {"[-XX:" + std::string(200, 'A') + "=2]", "taken by the VM if it knows the flag"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             const std::string flag = " -XX:" + std::string(200, 'A');
             f.configure(native(vmFile), standinOptions + flag + "=1" + flag + "=2", "Hello");
             return "";
         },
         "", false, "", nullptr, "", false, {"given again"}},
        // Blanks around = stay in the value, for every key.
        {"jvmpath_blanks_around_equals", 2,
         {"java_jvmpath: blanks or a second separator around =",
          "write instead: java_jvmpath=" + native(vmFile)},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath = " + native(vmFile) + "\njava_options=" +
                                           standinOptions + "\njava_mainclass=Hello\n");
             return "";
         }},
        {"options_blanks_around_equals", 0,
         {"java_options: blanks or a second separator around =",
          "write instead: java_options=" + standinOptions, "word 1 [=] is a bare word"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath=" + native(vmFile) + "\njava_options = " +
                                           standinOptions + "\njava_mainclass=Hello\n");
             return "";
         }},
        {"mainclass_blanks_around_equals", 0,
         {"java_mainclass: blanks or a second separator around =",
          "write instead: java_mainclass=Hello"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             writeFile(f.configPath(), "java_jvmpath=" + native(vmFile) + "\njava_options=" +
                                           standinOptions + "\njava_mainclass = Hello\n");
             return "";
         }},
        // 635 jars: the way out is one jar whose manifest lists them.
        {"class_path_makes_the_options_too_long", 1,
         {"java_options: too long, 23438 of 4095 bytes", "the class path takes 23438 of these bytes",
          "whose manifest lists the others in its Class-Path"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             std::string path = "-Djava.class.path=";
             for (int i = 0; i < 635; ++i)
                 path += (i ? ";lib/jar-" : "lib/jar-") + std::to_string(100000 + i).substr(1) + ".jar";
             path.resize(23438, 'x');
             f.configure(native(vmFile), path, "Hello");
             return "";
         }},
        {"value_too_long", 1, {"java_mainclass: too long, 1024 of 1023 bytes"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions, std::string(1024, 'a'));
             return "";
         }},
        {"value_at_its_limit", 0, {"java_mainclass (1023 of 1023 bytes)"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions, std::string(1023, 'a'));
             return "";
         }},
        {"words_128", 0, {"option words: 128 of 128", " 128 [-Dw127]"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), words(128), "Hello");
             return "";
         }},
        {"words_129", 3, {"option words: 129 of 128", " 129 [-Dw128]", "more than 128 words"},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), words(129), "Hello");
             return "";
         }},
        {"words_129_and_no_library", 2, {"option words: 129 of 128", "exists: no"},
         [](const Folder& f) {
             f.configure(native("jre/none" + ext), words(129), "Hello");
             return "";
         }},
        {"no_configuration", 1, {"found: no", "why: no such file"},
         [](const Folder&) { return ""; }},
        {"configuration_is_a_folder", 1, {"found: no", "why: a folder, not a file"},
         [](const Folder& f) {
             makeFolder(f.configPath());
             return "";
         }},
        // Wherever the rule of the day puts the configuration file, the
        // check derives the same path as the launcher (quoted in its last
        // line when the launcher stops there).
        {"folder_name_with_full_stop", -1, {"working directory: "},
         [](const Folder& f) {
             f.place(STANDIN_VM, vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         },
         "my.tools", true},
    };
    // Libraries deeper than the check follows are the check's limit, not
    // the loader's refusal.
    std::vector<std::pair<std::string, std::string>> chain = {{STANDIN_VM_CHAIN, vmFile}};
    for (int link = 1; link <= 4; ++link) {
        std::string name = "chain_link_" + std::to_string(link) + ext;
        chain.push_back({joinPath(CHAIN_LINKS, name), (ext == ".dll" ? "" : "jre/lib/") + name});
    }
    table.push_back(placedRow("chain_deeper_than_the_check", 0,
                              "not followed: deeper than the check follows", chain));
#ifdef _WIN32
    // The runtime's layout: bin\server\jvm.dll importing a library in bin.
    const std::string serverVm = "jre/bin/server/jvm.dll";
    const std::vector<Row> runtimeRows = {
        {"companion_in_jre_bin", 0, {"loads the VM once more", native("jre/bin/") + companion},
         [serverVm](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, serverVm);
             f.place(VM_COMPANION, "jre/bin/" + companion);
             f.configure(native(serverVm), standinOptions, "Hello");
             return "";
         }},
        // The first load takes the launcher's copy; there is no second one.
        {"companion_beside_the_launcher_and_in_jre_bin", 0, {companion + ": "},
         [serverVm](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, serverVm);
             f.place(VM_COMPANION, companion);
             f.place(VM_COMPANION, "jre/bin/" + companion);
             f.configure(native(serverVm), standinOptions, "Hello");
             return "";
         },
         "", false, "", nullptr, "", false, {"once more", native("jre/bin/") + companion}},
        {"companion_nowhere", 2, {"loads the VM once more", "NOT FOUND in the VM's folder"},
         [serverVm](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, serverVm);
             f.configure(native(serverVm), standinOptions, "Hello");
             return "";
         }},
        // The loader would search PATH for a relative path with folders.
        {"bundled_vm_missing_one_on_path", 2, {"exists: no", "in the launcher's folder only"},
         [](const Folder& f) {
             f.place(STANDIN_VM, "search/" + vmFile);
             f.configure(native(vmFile), standinOptions, "Hello");
             return "";
         },
         "", false, "", "PATH", "search"},
        {"companion_in_jre_bin_folder_outside_the_code_page", 0,
         {"long form: ", "short form (the file above)", "loads the VM once more"},
         [serverVm](const Folder& f) {
             f.place(STANDIN_VM_COMPANION, serverVm);
             f.place(VM_COMPANION, "jre/bin/" + companion);
             f.configure(native(serverVm), standinOptions, "Hello");
             return "";
         },
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Viewer", false, "", nullptr, "", true},
    };
    table.insert(table.end(), runtimeRows.begin(), runtimeRows.end());
    // A document whose name the ANSI code page cannot hold, given as an
    // argument: the launcher receives stand-ins for its letters.
    Row letters = {"argument_letters_outside_the_code_page", 0,
                   {"warning: argument 1 holds letters the launcher's code page cannot hold: it "
                    "reaches the VM as [???.txt]"},
                   [](const Folder& f) {
                       f.place(STANDIN_VM, vmFile);
                       f.configure(native(vmFile), standinOptions, "Hello");
                       return std::string();
                   }};
    letters.wideTail = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";
    letters.launcherOutputHas = "option [???.txt]";
    letters.lastLineHas = "; 2 warnings: argument 1 holds letters";
    letters.reportHas.push_back("warning: word 2 [???.txt] is a bare word");
    table.push_back(letters);
    // Names the code page holds keep their long form (bytes of code page 1252).
    // Each row its own scratch folder: a row's folder is removed and made
    // again while the processes of the row before may still hold theirs.
    // The report prints their paths in letters (UTF-8), as it prints the
    // version block's texts.
    const char* const codePageRows[][2] = {{"folder_in_the_code_page_cafe", "Caf\xE9 Viewer"},
                                           {"folder_in_the_code_page_buero", "B\xFCro"}};
    const char* const lettersOf[] = {"\\Caf\xC3\xA9 Viewer", "\\B\xC3\xBCro"};
    int letterRow = 0;
    for (const auto& names : codePageRows) {
        const char* name = names[1];
        table.push_back({names[0], 0, {"status 0: ", lettersOf[letterRow++]},
                         [](const Folder& f) {
                             f.place(STANDIN_VM, vmFile);
                             f.configure(native(vmFile), standinOptions, "Hello");
                             return "";
                         },
                         name, false, "", nullptr, "", false, {"long form: "}});
    }
    table.push_back({"companion_lacks_a_function", 2,
                     {companion + ": ", "companionMark: NOT EXPORTED by that library"},
                     [](const Folder& f) {
                         f.place(STANDIN_VM_COMPANION, vmFile);
                         f.place(VM_COMPANION_WITHOUT_MARK, companion);
                         f.configure(native(vmFile), standinOptions, "Hello");
                         return "";
                     }});
    table.insert(table.end(), {
        // The process has its msvcrt.dll before the VM loads, and the
        // loader gives the VM that one, whatever lies beside the launcher.
        placedRow("stray_msvcrt_beside_the_launcher", 0, "(already loaded with the launcher)",
                  {{STANDIN_VM, vmFile}, {VM_COMPANION, "msvcrt.dll"}}),
        // An imported function's name has no limit of its own.
        placedRow("import_of_a_300_byte_name", 0, "long_names.dll: ",
                  {{STANDIN_VM_LONG_IMPORT, vmFile}, {LONG_NAMES, "long_names.dll"}}),
        placedRow("import_of_a_name_beyond_the_check", 0,
                  "(a long name): longer than this check reads",
                  {{STANDIN_VM_LONGER_IMPORT, vmFile}, {LONG_NAMES, "long_names.dll"}}),
    });
#else
    table.push_back({"companion_through_origin_run_path", 0, {companion + ": "},
                     [](const Folder& f) {
                         f.place(STANDIN_VM_COMPANION_ORIGIN, vmFile);
                         f.place(VM_COMPANION, "jre/lib/" + companion);
                         f.configure(native(vmFile), standinOptions, "Hello");
                         return "";
                     }});
    // A library's $ORIGIN is the folder of the path it was opened by: a
    // link's folder, not its target's.
    struct Linked {
        const char* name;
        int status;
        const char* companionAt;
        std::string reportHas;
    } linked[] = {
        {"vm_link_companion_beside_target", 2, "real/", companion + ": NOT FOUND"},
        {"vm_link_companion_beside_link", 0, "jre/lib/", companion + ": "},
    };
    for (const Linked& row : linked) {
        std::string companionAt = row.companionAt + companion;
        table.push_back({row.name, row.status, {row.reportHas}, [companionAt](const Folder& f) {
                             f.place(STANDIN_VM_COMPANION_ORIGIN, "real/libjvm.so");
                             f.place(VM_COMPANION, companionAt);
                             Folder::makeFolderOnce(joinPath(f.launchers, "jre"));
                             Folder::makeFolderOnce(joinPath(f.launchers, "jre/lib"));
                             if (symlink("../../real/libjvm.so",
                                         joinPath(f.launchers, vmFile).c_str()) != 0)
                                 return "no symbolic link could be made";
                             f.configure(vmFile, standinOptions, "Hello");
                             return "";
                         }});
    }
    const std::string besideVm = "jre/lib/" + companion;
    table.insert(table.end(), {
        // Run paths of any length, as Nix, Guix and Spack write them; the
        // second is longer than the check reads, which then predicts
        // nothing from it.
        placedRow("run_path_of_1290_bytes", 0, companion + ": /",
                  {{STANDIN_VM_LONG_RUN_PATH, vmFile}, {VM_COMPANION, besideVm}}),
        placedRow("run_path_beyond_the_check", 0,
                  "(dynamic section): names a library or a run path longer than this check reads",
                  {{STANDIN_VM_LONGER_RUN_PATH, vmFile}, {VM_COMPANION, besideVm}}),
        // dlsym on the VM library's handle searches what it needs as well.
        placedRow("invocation_functions_in_a_needed_library", 0,
                  "exports JNI_CreateJavaVM: yes, through ",
                  {{VM_SHIM_STANDIN_VM, vmFile}, {STANDIN_VM, "jre/lib/standin_vm.so"}}),
        placedRow("invocation_functions_nowhere", 2,
                  "exports JNI_CreateJavaVM: no, nor does any library it needs",
                  {{VM_SHIM_VM_COMPANION, vmFile}, {VM_COMPANION, besideVm}}),
    });
#endif
#ifndef _WIN32
    // Linux paths print as their UTF-8 letters, of two bytes and three.
    Row beyondAscii = {"folder_named_beyond_ascii", 0,
                       {"  working directory: ", "/Jos\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n"},
                       [](const Folder& f) {
                           f.place(STANDIN_VM, vmFile);
                           f.configure(native(vmFile), standinOptions, "Hello");
                           return std::string();
                       }};
    beyondAscii.launchersBelow = "Jos\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac";
    table.push_back(beyondAscii);
#endif
    return table;
}

TEST(LaunchCheck, PredictsTheLauncherStatus)
{
    for (const Row& row : rows())
        runRow(row);
}

// The thread stack the options ask for main, in each form the VM reads,
// against the stack main has: the linker's 2 MiB reserve on Windows, and
// natively the shell's limit, 8 MiB here (set for the check and the
// launcher alike).
TEST(LaunchCheck, StackOfMainInEachFormTheVmReads)
{
#ifdef _WIN32
    const std::string main = "2 MiB", atMain = "-Xss2m", pastMain = "-Xss2049k";
#else
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < (8u << 20))
        GTEST_SKIP() << "the stack's hard limit is below 8 MiB";
    struct rlimit eight = before;
    eight.rlim_cur = 8u << 20;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &eight), 0);
    struct Restore {
        rlimit limit;
        ~Restore() { setrlimit(RLIMIT_STACK, &limit); }
    } restore{before};
    const std::string main = "8 MiB", atMain = "-Xss8m", pastMain = "-Xss8193k";
#endif
    const std::string never = "-Xss never gives main more than that: main's thread is the launcher's own;";
    struct Case {
        const char* name;
        std::string options;
        std::string asks;   // what -Xss is read as; empty: nothing past main's
        const char* stamp;  // the launchstamp value the Windows check advises
        bool asksNoStack = false;  // options that name no stack size
    } cases[] = {
        {"stack_megabytes", "-Xss64m", "64 MiB", "64m"},
        {"stack_kilobytes_capital", "-Xss65536K", "64 MiB", "64m"},
        {"stack_gigabyte_capital", "-Xss1G", "1024 MiB", "1024m"},
        {"stack_thread_stack_size_in_kib", "-XX:ThreadStackSize=65536", "64 MiB", "64m"},
        // Bytes: 13 digits read (1 TiB, the most), 14 not.
        {"stack_thirteen_digits", "-Xss1099511627776", "1048576 MiB", "1024m"},
        {"stack_fourteen_digits", "-Xss10995116277760", "", ""},
        {"stack_one_kib_past_main", pastMain, pastMain.substr(4, pastMain.size() - 5) + " KiB",
         "3m"},
        {"stack_at_main", atMain, "", ""},
        {"stack_last_one_wins", "-Xss64m -Xss1m", "", ""},
        {"stack_unreadable_one_passed_over", "-Xss64m -Xss1mb", "64 MiB", "64m"},
        {"stack_not_asked", "", "", ""},
        // Another flag in KiB is no stack; := sets no number (HotSpot refuses it).
        {"stack_other_flag_in_kib", "-XX:MaxDirectMemorySize=65536", "", "", true},
        {"stack_thread_stack_size_set_anew", "-XX:ThreadStackSize:=65536", "", "", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> says = {"Stack of main"};
        if (c.asks.empty() && !c.options.empty() && !c.asksNoStack) {
            says.push_back(never);
        } else if (!c.asks.empty()) {
            says.push_back("-Xss asks for " + c.asks + ", more than main's " + main);
#ifdef _WIN32
            says.push_back(" launchstamp --stack-size SIZE sets it, 64m say, as make dist STACK_SIZE=SIZE does)");
            says.push_back("main fails at the VM's first calls with StackOverflowError, status 5, at 64 bits");
            says.push_back("give main that stack with launchstamp --stack-size " + std::string(c.stamp) +
                           " (make dist STACK_SIZE=" + c.stamp + "), or ask for less");
#else
            says.back() += ": main gets " + main;
            says.push_back("  (measured with HotSpot, OpenJDK 17: a deeper recursion ends in StackOverflowError,");
#endif
        }
        Row row = {c.name, 0, says, [c](const Folder& f) {
                       f.place(STANDIN_VM, vmFile);
                       f.configure(native(vmFile), standinOptions + " " + c.options, "Hello");
                       return std::string();
                   }};
        if (c.asks.empty())
            row.reportLacks = {"-Xss asks for"};
        // Without -Xss, nothing said of it.
        if (c.options.empty() || c.asksNoStack)
            row.reportLacks.push_back("-Xss never gives");
        runRow(row);
    }
}

// A VM library of the other width beside the launcher.
TEST(LaunchCheck, OtherWidthVm)
{
    std::string library = OTHER_WIDTH_LIBRARY;
    runRow({"other_width_vm", 2, {"but the launcher is"}, [library](const Folder& f) {
                if (library.empty())
                    return std::string("no library of the other width: set WINDOWS_TEST_VM");
                f.place(library, vmFile);
                f.configure(native(vmFile), standinOptions, "Hello");
                return std::string();
            }});
}

// A launcher of the other width: this check cannot start its VM, and names
// the one that can.
TEST(LaunchCheck, AnotherWidthLauncher)
{
    std::string launcherFolder = OTHER_WIDTH_LAUNCHERS;
    std::string vm = OTHER_WIDTH_LIBRARY;
    if (launcherFolder.empty() || readFile(buildTreePath(launcherFolder + "/conlauncher.exe")).empty())
        GTEST_SKIP() << "no launchers of the other width built beside this build";
    Row row = {"other_width_launcher", 0, {"cannot start the VM of a 32-bit launcher",
                                           "the 32-bit check can: dist/win32/launchcheck.exe"},
               [vm](const Folder& f) {
                   f.place(std::string(HELLO_CLASSES) + "/Hello.class", "classes/Hello.class");
                   f.place(vm, vmFile);
                   f.configure(native(vmFile),
                               "-Davian.bootstrap=jvm.dll -Djava.class.path=classes", "Hello");
                   return std::string();
               }};
    row.launchers = {launcherFolder + "/conlauncher.exe", launcherFolder + "/guilauncher.exe"};
    row.launcherOutputHas = "hello from the checked folder";
    runRow(row);

    // A name the Java language cannot write, which the VM takes.
    Row named = {"other_width_launcher_vm_name", 0,
                 {"cannot start the VM of a 32-bit launcher", "the VM still looks a class"},
                 [vm](const Folder& f) {
                     f.place(std::string(HELLO_CLASSES) + "/Hello.class", "classes/He-lo.class");
                     writeFile(below(f.launchers, "classes/He-lo.class"), classFile("He-lo"));
                     f.place(vm, vmFile);
                     f.configure(native(vmFile),
                                 "-Davian.bootstrap=jvm.dll -Djava.class.path=classes", "He-lo");
                     return std::string();
                 }};
    named.launchers = row.launchers;
    runRow(named);
}

// A library of the other width first on the search for the companion: glibc
// passes it over for the next folder, and so does the loader of a Windows
// that runs both widths; a 32-bit-only Windows stops at it.
TEST(LaunchCheck, OtherWidthCompanionFirst)
{
    std::string library = OTHER_WIDTH_LIBRARY;
    auto lay = [library](const Folder& f) {
        if (library.empty())
            return std::string("no library of the other width: set WINDOWS_TEST_VM");
#ifdef _WIN32
        f.place(STANDIN_VM_COMPANION, vmFile);
        f.place(library, companion);
        f.place(VM_COMPANION, "search/" + companion);
#else
        f.place(STANDIN_VM_COMPANION_ORIGIN, vmFile);
        f.place(library, "search/" + companion);
        f.place(VM_COMPANION, "jre/lib/" + companion);
#endif
        f.configure(native(vmFile), standinOptions, "Hello");
        return std::string();
    };
#ifdef _WIN32
    char wow[MAX_PATH];
    Row row = GetSystemWow64DirectoryA(wow, sizeof wow) > 0
                  ? Row{"other_width_companion_first", 0, {companion + ": C:\\"}, lay}
                  : Row{"other_width_companion_first", 2, {companion + ": NOT LOADABLE: "}, lay};
    row.searchVariable = "PATH";
#else
    Row row = {"other_width_companion_first", 0, {companion + ": " + "/"}, lay};
    row.searchVariable = "LD_LIBRARY_PATH";
#endif
    row.searchFolder = "search";
    runRow(row);
}

#ifdef _WIN32
// A known DLL of the other width beside the launcher: Windows documents
// that it takes the system's copy of a known DLL; the registry of Wine lists
// none, and the check then searches the folders as Wine's loader does.
TEST(LaunchCheck, OtherWidthKnownDllBeside)
{
    std::string library = OTHER_WIDTH_LIBRARY;
    std::string vm = STANDIN_VM_PSAPI;
    runRow({"other_width_known_dll_beside", -1, {"PSAPI.DLL: ", "known DLLs: "},
            [library, vm](const Folder& f) {
                if (library.empty())
                    return std::string("no library of the other width: set WINDOWS_TEST_VM");
                f.place(vm, vmFile);
                f.place(library, "psapi.dll");
                f.configure(native(vmFile), standinOptions, "Hello");
                return std::string();
            }});
}
#endif

#ifndef _WIN32
// A VM library of the launcher's ELF class but another machine: the loader
// refuses it as it refuses one of the other class.
TEST(LaunchCheck, OtherWidthMachineVm)
{
    std::string library = OTHER_MACHINE_VM;
    runRow({"other_machine_vm", 2,
            {"64-bit (ELF64, aarch64), but the launcher is for x86-64: the loader refuses a "
             "library of another machine"},
            [library](const Folder& f) {
                if (library.empty())
                    return std::string("no library of another machine: install "
                                       "gcc-aarch64-linux-gnu (scripts/setup.sh)");
                f.place(library, vmFile);
                f.configure(native(vmFile), standinOptions, "Hello");
                return std::string();
            }});
}
#endif

// The real VM: the check says 0, and the launcher then really runs main.
TEST(LaunchCheck, RealVmHealthyFolder)
{
    std::string vm = OWN_VM;
    Row row = {"real_vm_healthy", 0, {"exports JNI_CreateJavaVM: yes", "status 0: nothing stands"},
               [vm](const Folder& f) {
                   if (vm.empty())
                       return std::string("no real VM for this flavour (WINDOWS_TEST_VM unset, "
                                          "or the sanitizers)");
                   f.place(std::string(HELLO_CLASSES) + "/Hello.class", "classes/Hello.class");
#ifdef _WIN32
                   f.place(vm, vmFile);
                   f.configure(native(vmFile),
                               "-Davian.bootstrap=jvm.dll -Djava.class.path=classes", "Hello");
#else
                   f.configure(vm, "-Djava.class.path=classes", "Hello");
#endif
                   return std::string();
               }};
    row.launcherOutputHas = "hello from the checked folder";
    runRow(row);
}

// A case for the real VM: a folder with classes/Hello.class, classes/NotStatic.class,
// lib/hello.jar (Hello), lib/app.jar (a manifest whose Class-Path names
// hello.jar) and lib/main.jar (Hello, and that manifest with Main-Class), the VM and a configuration with these options after the VM's own.
struct VmCase {
    const char* name;
    int status;  // the launcher's status with HotSpot
    // With the Windows VM: its status, or -1 when that VM shows the case
    // otherwise: it loads newer class files and a class by a name in another
    // case, follows no manifest Class-Path, takes any heap size, and ends the
    // launcher with an access violation on an instance main.
    int windowsStatus;
    std::vector<std::string> reportHas;
    std::string options;
    std::string mainClassLines = "java_mainclass=Hello";
    std::vector<std::string> arguments = {};
    std::function<void(const Folder&)> extra = nullptr;
    std::string lastLineHas = "";
};

int realVmStatus(const VmCase& c)
{
#ifdef _WIN32
    return c.windowsStatus;
#else
    return c.status;
#endif
}

Row realVmRow(const VmCase& c)
{
    std::string vm = OWN_VM;
    Row row = {c.name, realVmStatus(c), c.reportHas, [c, vm](const Folder& f) {
                   if (vm.empty())
                       return std::string("no real VM for this flavour (WINDOWS_TEST_VM unset, "
                                          "or the sanitizers)");
                   for (const char* file : {"Hello.class", "NotStatic.class"})
                       f.place(std::string(HELLO_CLASSES) + "/" + file, std::string("classes/") + file);
                   for (const char* jar : {"hello.jar", "app.jar", "main.jar", "tool.jar", "letter.jar",
                                            "stale.jar"})
                       f.place(std::string(FIXTURE_JARS) + "/" + jar, std::string("lib/") + jar);
#ifdef _WIN32
                   f.place(vm, vmFile);
                   std::string jvmPath = native(vmFile);
                   std::string options = "-Davian.bootstrap=jvm.dll " + c.options;
#else
                   std::string jvmPath = vm;
                   std::string options = c.options;
#endif
                   writeFile(f.configPath(), "java_jvmpath=" + jvmPath + "\njava_options=" +
                                                 options + "\n" + c.mainClassLines + "\n");
                   if (c.extra)
                       c.extra(f);
                   return std::string();
               }};
    row.arguments = c.arguments;
    row.lastLineHas = c.lastLineHas;
    return row;
}

// The Java developer's mistakes: in each row the dry run's status is the
// launcher's real one, and the report names the cause.
TEST(LaunchCheck, RealVmDryRun)
{
    const std::string notOnPath = "Hello is not on the class path";
    const std::string skipped = "an option of the java command: the VM skips it";
    const std::string path = "-Djava.class.path=classes";
    std::vector<VmCase> cases = {
        {"dry_run_healthy", 0, 0,
         {"JNI_CreateJavaVM returned: 0", "main(String[]): static", "java.class.path: classes",
          "not run: the class's static initialisers and main",
          "status 0: nothing stands in the way of starting the VM and calling Hello.main"},
         path},
        {"dry_run_class_missing", 4, 4,
         {"main class: not found", "Absent is not on the class path (classes)"}, path,
         "java_mainclass=Absent"},
        {"dry_run_main_not_static", 4, -1,
         {"main(String[]): not static", "main(String[]) of NotStatic is not static"}, path,
         "java_mainclass=NotStatic"},
        {"dry_run_main_in_a_package_missing", 4, 4,
         {"Class.forName receives: org.example.Hello", "org.example.Hello is not on the class path"},
         path, "java_mainclass=org.example.Hello"},
        {"dry_run_name_in_wrong_case", 4, -1, {"hello is not on the class path"}, path,
         "java_mainclass=hello"},
        {"dry_run_newer_class_file", 4, -1,
         {"Hello cannot be loaded: java.lang.UnsupportedClassVersionError",
          "class file version 65.0"},
         path, "java_mainclass=Hello", {},
         [](const Folder& f) {
             std::string file = below(f.launchers, "classes/Hello.class");
             std::string bytes = readFile(file);
             bytes[6] = '\0';
             bytes[7] = '\x41';
             writeFile(file, bytes);
         }},
        {"dry_run_value_after_blank_and_separator", 4, 4,
         {"java_mainclass (7 of 1023 bytes): [= Hello]", "java_mainclass is no Java class name"},
         path, "java_mainclass = Hello"},
        {"dry_run_value_with_trailing_blanks", 4, 4,
         {"[Hello  ]", "it ends in blanks"}, path, "java_mainclass=Hello  "},
        {"dry_run_key_inside_a_comment", 4, 4,
         {"[is the entry point]", "java_mainclass: found inside a comment on line 3"}, path,
         "# java_mainclass is the entry point\njava_mainclass=Hello"},
        {"dry_run_last_class_path_wins", 4, 4,
         {"given again as word", "Hello is not on the class path (none)"},
         path + " -Djava.class.path=none"},
        {"dry_run_argument_replaces_class_path", 4, 4,
         {"given after --: 1", "given again as word", "Hello is not on the class path (elsewhere)"},
         path, "java_mainclass=Hello", {"-Djava.class.path=elsewhere"}},
        {"dry_run_class_path_wildcard", 4, 4,
         {"a wildcard: the VM never expands it", "not on the class path (lib/*)"},
         "-Djava.class.path=lib/*"},
        {"dry_run_class_path_entry_missing", 4, 4,
         {"entry [nothing-here]: DOES NOT EXIST", "not on the class path (nothing-here)"},
         "-Djava.class.path=nothing-here"},
        {"dry_run_manifest_class_path", 0, -1,
         {"entry [lib/app.jar]: a file", "main(String[]): static"}, "-Djava.class.path=lib/app.jar"},
        {"dry_run_heap_too_small", 1, -1,
         {"the VM ended the process while it was being created", "VM: Too small maximum heap"},
         path + " -Xmx1k"},
        {"dry_run_add_opens_space_form", 0, 0,
         {skipped, "write instead: --add-opens=java.base/java.lang=ALL-UNNAMED"},
         "--add-opens java.base/java.lang=ALL-UNNAMED " + path},
        {"dry_run_module_path_space_form", 0, 0,
         {skipped, "write instead: --module-path=mods"}, "--module-path mods " + path},
        {"dry_run_module_path_short_form", 0, 0,
         {skipped, "write instead: --module-path=mods"}, "-p mods " + path},
        {"dry_run_jar_option", 4, 4,
         {skipped, "write instead: -Djava.class.path=lib/hello.jar, and the jar's Main-Class",
          "the value of the skipped option before it: skipped too"},
         "-jar lib/hello.jar"},
        // The advice is the two lines to write, from the jar's own manifest.
        {"dry_run_jar_option_manifest", 4, 4,
         {"its manifest's Main-Class: [Hello]", "its manifest's Class-Path: [hello.jar]",
          "java_options=-Djava.class.path=lib/main.jar", "java_mainclass=Hello"},
         "-jar lib/main.jar"},
        {"dry_run_argument_file", 4, 4,
         {skipped, "the file's options themselves, in java_options", notOnPath}, "@options.txt",
         "java_mainclass=Hello", {},
         [](const Folder& f) { writeFile(below(f.launchers, "options.txt"), "-cp classes\n"); }},
        {"dry_run_version_option", 0, 0, {"only the java command prints the version"},
         "-version " + path},
        {"dry_run_splash_option", 0, 0, {"only the java command shows a splash screen"},
         "-splash:logo.png " + path},
        {"dry_run_unknown_x_option", 0, 0, {"not an option the VM knows: skipped without a word"},
         "-Xnosuchoption " + path},
        {"dry_run_unknown_xx_option", 0, 0,
         {"taken by the VM if it knows the flag, else skipped without a word"},
         "-XX:+NoSuchFlagAnywhere " + path},
        {"dry_run_unknown_xx_flag_named", 0, -1,
         {"-XX flags the VM does not know, skipped without a word: -XX:+NoSuchFlagAnywhere"},
         "-XX:+UseSerialGC -XX:+NoSuchFlagAnywhere " + path},
        {"dry_run_known_xx_flags", 0, -1, {"-XX flags: all known to the VM"},
         "-XX:+UseSerialGC -XX:MaxHeapFreeRatio=70 " + path},
        {"dry_run_bare_word", 0, 0, {"a bare word, no option: the VM skips it"}, "stray " + path},
        {"dry_run_heap_given_twice", 0, 0, {"given again as word"}, "-Xmx64m -Xmx96m " + path},
        {"dry_run_string_flag_set_anew", 0, 0, {"given again as word"},
         "-XX:ErrorFile=first.log -XX:ErrorFile:=second.log " + path},
    };
    // A main class not on the class path: the Main-Class its jars name.
#ifdef _WIN32
    const std::string separator = ";";
#else
    const std::string separator = ":";
#endif
    const std::string absent = "java_mainclass=com.acme.notes.App";
    cases.push_back({"dry_run_main_class_named_by_a_jar", 4, 4,
                     {"Main-Class of the jars on the class path",
                      "lib/main.jar, its manifest's Main-Class: [Hello]",
                      "write instead: java_mainclass=Hello"},
                     "-Djava.class.path=lib/main.jar", absent});
    cases.back().lastLineHas = "com.acme.notes.App is not on the class path (lib/main.jar); "
                               "lib/main.jar names Main-Class Hello: write java_mainclass=Hello";
    cases.push_back({"dry_run_main_class_named_by_two_jars", 4, 4,
                     {"lib/main.jar, its manifest's Main-Class: [Hello]",
                      "lib/tool.jar, its manifest's Main-Class: [NotStatic]",
                      "write instead: java_mainclass=NotStatic"},
                     "-Djava.class.path=lib/main.jar" + separator + "lib/tool.jar", absent});
    cases.back().lastLineHas = "; 2 jars on it name a Main-Class, the first: lib/main.jar names "
                               "Main-Class Hello: write java_mainclass=Hello";
    // A Main-Class of one letter.
    cases.push_back({"dry_run_main_class_of_one_letter", 4, 4,
                     {"lib/letter.jar, its manifest's Main-Class: [A]", "write instead: java_mainclass=A"},
                     "-Djava.class.path=lib/letter.jar", absent});
    cases.push_back({"dry_run_main_class_named_by_no_jar", 4, 4,
                     {"lib/hello.jar, its manifest's Main-Class: none",
                      "no jar on the class path names a Main-Class"},
                     "-Djava.class.path=classes" + separator + "lib/hello.jar" + separator +
                         "lib/app.jar",
                     absent});
    cases.back().lastLineHas =
        "; no jar on it names a Main-Class (looked in lib/hello.jar, lib/app.jar)";
    // A stale manifest names the class written: nothing to write, the jar lacks it.
    cases.push_back({"dry_run_main_class_named_but_not_held", 4, 4,
                     {"the class java_mainclass names, but the jar holds no file of it"},
                     "-Djava.class.path=lib/stale.jar"});
    cases.back().lastLineHas = "Hello is not on the class path (lib/stale.jar); lib/stale.jar names "
                               "Main-Class Hello, the class written, but holds no file of it, the "
                               "launcher prints";
    for (const char* option : {"-cp", "-classpath", "--class-path"}) {
        cases.push_back({option, 4, 4,
                         {skipped, "write instead: -Djava.class.path=classes", notOnPath},
                         std::string(option) + " classes"});
    }
    for (const VmCase& c : cases) {
        if (realVmStatus(c) >= 0)
            runRow(realVmRow(c));
    }
}

// Main class names the Java language cannot write: only a name the VM
// refuses counts as bad. Each row lays a class file of that very name on
// the class path (where the platform's file names can hold it) and runs the
// check with its dry run and without, where both predict alike.
TEST(LaunchCheck, RealVmClassNames)
{
    struct Name {
        const char* value;
        int status;         // HotSpot's
        int windowsStatus;  // the Windows VM's, or -1 where no file of the name can be made
        bool staticAgrees;  // --no-dry-run predicts the launcher's status too
        std::string says;
    };
    const Name names[] = {
        {"He-lo", 0, 0, true, "java_mainclass is no Java class name: a byte that no Java name"},
        {"He$lo", 0, 0, true, "status 0: nothing stands in the way"},
        {"1Hello", 0, 0, true, "the VM still looks a class of this very name up"},
        {"org.ex-ample.Main", 0, 0, true, "FindClass receives: org/ex-ample/Main"},
        {"Hello.", 4, -1, false, "HotSpot takes no empty name after it"},
        {"a..b", 4, 0, false, "an empty part between dots, which HotSpot takes in no name"},
        {"He;lo", 4, 0, false, "HotSpot takes no ; inside a class name"},
        // The Windows VM reads /Hello as the file Hello.class below classes.
        {".Hello", 4, 0, false, "it starts with a dot, and HotSpot takes no empty package name"},
        // The Windows VM takes the file .class in classes.
        {"", 4, 0, false, "it is empty, and HotSpot finds no class of an empty name"},
        {"[LHello;", 4, 4, true, "it names an array class, which has no main"},
    };
    std::string vm = OWN_VM;
    for (const Name& n : names) {
#ifdef _WIN32
        int status = n.windowsStatus;
#else
        int status = n.status;
#endif
        if (status < 0)
            continue;
        std::string value = n.value;
        std::string file = value;
        for (char& c : file) {
            if (c == '.')
                c = '/';
        }
        for (bool dryRun : {true, false}) {
            if (!dryRun && !n.staticAgrees)
                continue;
            SCOPED_TRACE(value + (dryRun ? "" : ", --no-dry-run"));
            Row row = {"class_name", status, {n.says}, [vm, value, file](const Folder& f) {
                           if (vm.empty())
                               return std::string("no real VM for this flavour (WINDOWS_TEST_VM "
                                                  "unset, or the sanitizers)");
                           f.place(std::string(HELLO_CLASSES) + "/Hello.class", "classes/Hello.class");
                           std::string path = "classes/" + file + ".class";
                           f.place(std::string(HELLO_CLASSES) + "/Hello.class", path);
                           writeFile(below(f.launchers, path), classFile(file));
#ifdef _WIN32
                           f.place(vm, vmFile);
                           f.configure(native(vmFile),
                                       "-Davian.bootstrap=jvm.dll -Djava.class.path=classes", value);
#else
                           f.configure(vm, "-Djava.class.path=classes", value);
#endif
                           return std::string();
                       }};
            if (!dryRun) {
                row.checkOptions = {"--no-dry-run"};
                if (status == 0)
                    row.reportHas.push_back("off (--no-dry-run)");
            }
            runRow(row);
        }
    }
}

// The dry run's VM runs on a thread with the launcher's stack: a launcher
// stamped with a reserve and -Xss within it runs a deep recursion in main,
// and the check, whose own program has another reserve, says the same
// status. Linux: the shell's ulimit -s, the same for both.
TEST(LaunchCheck, RealVmStampedStack)
{
    struct StackCase {
        const char* name;
        const char* reserve;  // launchstamp --stack-size, or "" for the linked one
        const char* xss;      // -Xss, or ""
        int depth;
    };
    const StackCase cases[] = {
        {"stack_linked_reserve", "", "", 100},
        {"stack_16m_xss_16m", "16m", "-Xss16m", 100000},
        {"stack_64m_xss_16m", "64m", "-Xss16m", 100000},
        {"stack_256m_xss_64m", "256m", "-Xss64m", 100000},
        {"stack_1m_xss_512k", "1m", "-Xss512k", 100},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        const int depth = c.depth;
#else
        // Natively main's stack is the shell's limit, not a stamped one, and
        // how deep 100000 calls get in it depends on when the JIT compiles
        // them: a short recursion, the options as they are.
        const int depth = 100;
#endif
        VmCase vm = {c.name, -1, 0, {}, std::string("-Djava.class.path=classes -Ddepth=") +
                                            std::to_string(depth) + " " + c.xss,
                     "java_mainclass=Deep"};
        vm.extra = [c](const Folder& f) {
            f.place(std::string(HELLO_CLASSES) + "/Deep.class", "classes/Deep.class");
#ifdef _WIN32
            if (c.reserve[0] == '\0')
                return;
            for (int build = 0; build < 2; ++build) {
                std::string program = f.program(build);
                std::string linked = program + ".linked";
                ASSERT_TRUE(MoveFileA(program.c_str(), linked.c_str()));
                ProgramRun stamp = runProgram(buildTreePath(LAUNCHSTAMP),
                                              {linked, program, "--stack-size", c.reserve}, elsewhere());
                ASSERT_EQ(stamp.status, 0) << stamp.output << stamp.errorOutput;
                DeleteFileA(linked.c_str());
            }
#endif
        };
        Row row = realVmRow(vm);
#ifdef _WIN32
        row.launcherOutputHas = "recursion of depth " + std::to_string(depth) + " returned";
#else
        (void)c.reserve;
#endif
        runRow(row);
    }
}

#if defined(_WIN32) && !defined(_WIN64)
// A 32-bit launcher whose header reserves more stack than the loader gives
// its first thread never reaches its first line (under Wine it hangs): the
// check says so at once, with no status, and starts no child that would
// hang as well. 1016m is the most that starts (measured).
TEST(LaunchCheck, StackReserveBeyondThe32BitReach)
{
    std::string folder = makeScratchFolder("stack_beyond_reach");
    std::string program = joinPath(folder, "viewer_c.exe");
    std::string bytes = readFile(buildTreePath(CONLAUNCHER));
    auto at = [&bytes](std::size_t offset) {
        return std::size_t(static_cast<unsigned char>(bytes[offset])) |
               std::size_t(static_cast<unsigned char>(bytes[offset + 1])) << 8;
    };
    const std::size_t reserve = at(0x3c) + 24 + 72;
    for (unsigned long long size : {1017ull << 20, 1024ull << 20}) {
        SCOPED_TRACE(size);
        for (int i = 0; i < 4; ++i)
            bytes[reserve + i] = char(size >> (8 * i));
        writeFile(program, bytes);
        copyFile(buildTreePath(STANDIN_VM), joinPath(folder, "jvm.dll"));
        writeFile(joinPath(folder, "viewer.properties"),
                  "java_jvmpath=jvm.dll\njava_options=-Dx=1\njava_mainclass=Hello\n");
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), {program}, elsewhere());
        EXPECT_EQ(check.status, 9) << check.output;
        EXPECT_NE(check.output.find("warning: the launcher's stack reserve of " +
                                    std::to_string(size >> 20) +
                                    " MiB is more than the 1016 MiB a 32-bit launcher's first "
                                    "thread can reserve"),
                  std::string::npos)
            << check.output;
        EXPECT_EQ(lastLine(check.output),
                  "no status: the launcher does not start: its stack reserve is more than a "
                  "32-bit launcher's first thread can reserve (see Stack of main)");
    }
}
#endif

// A real application, ANTLR 2.7.7 behind an adapter main, laid out as the
// guide says: lib/grammar.jar, whose manifest Class-Path names antlr.jar,
// beside lib/antlr.jar. A jar missing where the VM looks is a warning on
// the last line, and the status is the one the launcher ends with: main
// names a class of it and ends with NoClassDefFoundError. Check and launcher
// run side by side at both widths: the launcher ends so under Wine too.
TEST(LaunchCheck, RealVmRealApplication)
{
#ifdef _WIN32
    const std::string separator = ";";
#else
    const std::string separator = ":";
#endif
    const std::string antlr = ANTLR_JAR;
    // The Windows test VM follows the Class-Path of a jar named with
    // backslashes only (measured): the guide's form.
    const std::string grammar = native("lib/grammar.jar");
    const std::string classPathWarning =
        native("lib/antlr.jar") + ", which the manifest Class-Path of " + grammar +
        " names, does not exist: the VM follows that Class-Path, so main ends with "
        "NoClassDefFoundError at a class it needs from it";
    const std::string names = "com.example.grammar.Main names antlr.Tool, which no entry of the "
                              "class path holds (";
    struct AppCase {
        const char* name;
        int status;
        std::string classPath;
        bool antlrThere;
        std::string lastLineHas;
        std::string warning;
    };
    const AppCase cases[] = {
        {"antlr_healthy", 0, grammar, true,
         "calling com.example.grammar.Main.main", ""},
        {"antlr_class_path_jar_missing", 5, grammar + separator + native("lib/antlr-2.7.7.jar"),
         false, names + native("lib/antlr-2.7.7.jar") + " does not exist)",
         "class path entry " + native("lib/antlr-2.7.7.jar") + " does not exist"},
        // Named on the class path and by the Class-Path: one jar, one warning.
        {"antlr_jar_missing_named_twice", 5, native("lib/antlr.jar") + separator + grammar, false,
         names + native("lib/antlr.jar") + " does not exist): main ends with NoClassDefFoundError "
                 "when it reaches it; 1 warning: class path entry " + native("lib/antlr.jar") +
                 " does not exist, the launcher prints",
         "class path entry " + native("lib/antlr.jar") + " does not exist"},
        {"antlr_manifest_class_path_jar_missing", 5, grammar, false,
         names + native("lib/antlr.jar") + " does not exist): main ends with NoClassDefFoundError when it "
                 "reaches it; 1 warning: " + classPathWarning,
         classPathWarning},
    };
    for (const AppCase& c : cases) {
        SCOPED_TRACE(c.name);
        VmCase vm = {c.name, c.status, c.status,
                     {"java.class.path: " + c.classPath},
                     "-Djava.class.path=" + c.classPath + " -Dgrammar.file=expr.g",
                     "java_mainclass=com.example.grammar.Main"};
        vm.extra = [c, antlr](const Folder& f) {
            f.place(GRAMMAR_JAR, "lib/grammar.jar");
            f.place(GRAMMAR_FILE, "expr.g");
            if (c.antlrThere)
                f.place(antlr, "lib/antlr.jar");
        };
        vm.lastLineHas = c.lastLineHas;
        if (!c.warning.empty())
            vm.reportHas.push_back("warning: " + c.warning);
        Row row = realVmRow(vm);
        auto lay = row.lay;
        row.lay = [lay, antlr](const Folder& f) {
            if (antlr.empty())
                return std::string("no /usr/share/java/antlr.jar: scripts/setup.sh installs libantlr-java");
            return lay(f);
        };
        if (c.status == 0)
            row.launcherOutputHas = "ANTLR 2.7.7 read expr.g: parser written to generated";
        runRow(row);
    }
}

// Warnings behind a status: the launcher starts, but the application will
// not work as meant. The status stays the launcher's; the last line counts
// the warnings and names the first, each listed in full above it.
TEST(LaunchCheck, RealVmWarnings)
{
    const std::string path = "-Djava.class.path=classes";
#ifdef _WIN32
    const std::string separator = ";";
    const std::string document = "C:\\docs\\report.txt";
#else
    const std::string separator = ":";
    const std::string document = "/home/me/report.txt";
#endif
    // The words' numbers: the Windows VM's own option comes first there.
    auto word = [](int number) {
#ifdef _WIN32
        ++number;
#endif
        return "word " + std::to_string(number) + " ";
    };
    const std::string missing = "class path entry lib/guava.jar does not exist";
    const std::string unknownFlag = "[-XX:SharedArchivefile=app.jsa] is a -XX flag the VM does not "
                                    "know: skipped without a word, where the java command refuses it";
    const std::string javaCommand = word(1) + "[--add-opens] is an option of the java command, which "
                                    "the VM skips: write --add-opens=java.base/java.lang=ALL-UNNAMED";
    const std::string bare = word(2) + "[" + document + "] is a bare word, which the VM skips";
    const std::string cut = word(2) + "[-Dfile=\"docs/Bob's] is cut: the apostrophe in it ends the "
                            "stretch the double quote opened";
    std::vector<VmCase> cases = {
        {"warning_class_path_entry_missing", 0, 0, {"warning: " + missing},
         path + separator + "lib/guava.jar"},
        {"warning_add_opens_two_words", 0, 0, {"warning: " + javaCommand},
         "--add-opens java.base/java.lang=ALL-UNNAMED " + path},
        {"warning_document_as_argument", 0, 0, {"warning: " + bare}, path,
         "java_mainclass=Hello", {document}},
        {"warning_apostrophe_ends_double_quote", 0, 0, {"warning: " + cut},
         path + " -Dfile=\"docs/Bob's notes/a.txt\""},
        {"warning_class_missing_and_entry_missing", 4, 4, {"warning: " + missing},
         "-Djava.class.path=lib/guava.jar"},
        // A misspelt flag: the java command refuses it, the launcher's VM
        // skips it. The Windows VM has no diagnostic bean to ask.
        {"warning_unknown_xx_flag", 0, -1, {"warning: " + unknownFlag},
         "-XX:SharedArchivefile=app.jsa " + path},
    };
    cases[0].lastLineHas = "calling Hello.main; 1 warning: " + missing;
    cases[1].lastLineHas = "calling Hello.main; 1 warning: " + javaCommand;
    cases[2].lastLineHas = "calling Hello.main; 1 warning: " + bare;
    // The rest of the cut word is a bare word of its own.
    cases[3].lastLineHas = "; 2 warnings: " + cut + ", so the blank after it ends the word; 1 more above";
    cases[3].reportHas.push_back("warning: " + word(3) + "[notes/a.txt\"] is a bare word");
    cases[4].lastLineHas = "(lib/guava.jar); 1 warning: " + missing + ", the launcher prints: ";
    cases[5].lastLineHas = "calling Hello.main; 1 warning: " + unknownFlag;
    for (const VmCase& c : cases) {
        if (realVmStatus(c) >= 0)
            runRow(realVmRow(c));
    }
}

// --tail gives the windowed launcher's command tail exactly, as a shortcut
// hands it over: blanks and quotes stay as they are, which no list of
// arguments after -- rebuilds. A launcher that takes its arguments one by
// one has no tail: nothing to predict.
TEST(LaunchCheck, CommandTail)
{
    std::string folder = makeScratchFolder("command_tail");
    Folder f;
    f.launchers = folder;
    for (int build = 0; build < 2; ++build)
        copyFile(buildTreePath(builtLaunchers[build]), f.program(build));
    f.place(STANDIN_VM, vmFile);
    f.configure(native(vmFile), standinOptions, "Hello");
    const std::string tail = "-Dfrom.tail=1   \"C:\\docs\\my report.txt";
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(buildNames[build]);
        std::vector<std::string> arguments = {f.program(build), "--tail", tail};
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), arguments, elsewhere());
        EXPECT_EQ(check.errorOutput, "");
#ifdef _WIN32
        if (build == 1) {
            ProgramRun run = runCommandLine(f.program(build), "\"" + f.program(build) + "\" " + tail,
                                            elsewhere());
            EXPECT_EQ(check.status, run.status) << check.output << run.output;
            EXPECT_NE(run.output.find("option [-Dfrom.tail=1]"), std::string::npos) << run.output;
            const std::vector<std::string> said = {
                "command tail, as given with --tail: [" + tail + "]", "VM: option [-Dfrom.tail=1]",
                "[\"C:\\docs\\my report.txt] is a bare word"};
            for (const std::string& says : said)
                EXPECT_NE(check.output.find(says), std::string::npos) << says << " in:\n"
                                                                      << check.output;
            continue;
        }
#endif
        EXPECT_EQ(check.status, 9) << check.output;
        EXPECT_NE(lastLine(check.output).find("no status: --tail gives a windowed Windows "
                                              "launcher's command tail"),
                  std::string::npos)
            << check.output;
    }
}

// Options that would run the application's code or write a file while the
// VM starts: the dry run leaves each out and names it, none of that code
// runs and no file changes in the check (runRow compares the folder), and
// the launcher, which hands them over, ends as predicted. The Windows VM
// takes every option and acts on none of these.
TEST(LaunchCheck, RealVmLeftOutOfTheDryRun)
{
    const std::string path = "-Djava.class.path=classes";
    const std::string leftOut = "left out of the dry run: ";
    struct LeftOutCase {
        VmCase vm;
        std::string ranInTheLauncher;  // what the launcher's VM prints of it (HotSpot)
        const char* searchVariable = nullptr;  // with a folder below the launchers' (Linux)
        std::string searchFolder = "";
        std::string launcherLeaves = "";  // a file the launcher's start leaves (HotSpot)
    };
    const std::string oldLog = "the log as it was\n";
    auto placeAgent = [](const Folder& f) {
        f.place(std::string(FIXTURE_JARS) + "/agent.jar", "lib/agent.jar");
        f.place(std::string(HELLO_CLASSES) + "/AppLoader.class", "classes/AppLoader.class");
    };
    auto placePatch = [](const Folder& f) {
        const std::string file = "jdk/internal/misc/OSEnvironment.class";
        f.place(std::string(HELLO_CLASSES) + "/patch/java.base/" + file, "patch/" + file);
    };
    auto oldLogs = [oldLog, placeAgent](const Folder& f) {
        placeAgent(f);
        writeFile(below(f.launchers, "app-gc.log"), oldLog);
        writeFile(below(f.launchers, "gc.log"), oldLog);
    };
    // A disassembler library on the loader's search path.
    auto placeDisassembler = [](const Folder& f) {
        if (std::string(HSDIS_STANDIN) != "")
            f.place(HSDIS_STANDIN, "tools/hsdis-amd64.so");
    };
    // A command for the VM to run, which leaves a marker file.
    auto placeCommand = [](const Folder& f) {
        writeFile(below(f.launchers, "command.txt"), "#!/bin/sh\necho ran > command-ran\n");
        copyFile(below(f.launchers, "command.txt"), below(f.launchers, "command.sh"));
    };
    const std::string disassemblerRan = "disassembler library ran";
#ifdef _WIN32
    const std::string jvmciPath = "-Djava.class.path=classes;lib/jvmci.jar";
#else
    const std::string jvmciPath = "-Djava.class.path=classes:lib/jvmci.jar";
#endif
    std::vector<LeftOutCase> cases = {
        // Every spelling HotSpot takes, every option that runs code when the
        // VM compiles or loads classes, and the dry run's own footprint.
        {{"spelling_reset_class_list", 0, 0,
          {leftOut + "-XX:DumpLoadedClassList:=classes.lst: the VM writes the class list",
           "the VM's own list of its -XX flags (-XX:+PrintFlagsFinal, read off its output),"},
          "-XX:DumpLoadedClassList:=classes.lst " + path},
         "", nullptr, "", "classes.lst"},
        {{"spelling_reset_heap_file", 0, 0,
          {leftOut + "-XX:AllocateHeapAt:=heap: the VM makes its heap's backing file"},
          "-XX:AllocateHeapAt:=heap " + path, "java_mainclass=Hello", {},
          [](const Folder& f) { makeFolder(below(f.launchers, "heap")); }},
         ""},
        {{"compile_command_print", 0, 0,
          {leftOut + "-XX:CompileCommand=print,*.*: a compiler command: print and the like"},
          "-XX:CompileCommand=print,*.* " + path, "java_mainclass=Hello", {}, placeDisassembler},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        {{"compile_command_file", 0, 0,
          {leftOut + "-XX:CompileCommandFile=commands.txt: a file of compiler commands"},
          "-XX:CompileCommandFile=commands.txt " + path, "java_mainclass=Hello", {},
          [placeDisassembler](const Folder& f) {
              placeDisassembler(f);
              writeFile(below(f.launchers, "commands.txt"), "print *.*\n");
          }},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        {{"compiler_directives_file", 0, 0,
          {leftOut + "-XX:CompilerDirectivesFile=directives.json: a file of compiler directives"},
          "-XX:+UnlockDiagnosticVMOptions -XX:CompilerDirectivesFile=directives.json " + path,
          "java_mainclass=Hello", {},
          [placeDisassembler](const Folder& f) {
              placeDisassembler(f);
              writeFile(below(f.launchers, "directives.json"),
                        "[{match: \"*.*\", PrintAssembly: true}]\n");
          }},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        {{"signature_handlers", 0, 0,
          {leftOut + "-XX:+PrintSignatureHandlers: the VM loads a disassembler library"},
          "-XX:+UnlockDiagnosticVMOptions -XX:+PrintSignatureHandlers " + path,
          "java_mainclass=Hello", {}, placeDisassembler},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        // A settings file: its flags go through the table one by one.
        {{"settings_file_flag", 0, 0,
          {"read as the VM reads it, each of its options below as if given alone: -XX:Flags=app.flags",
           leftOut + "-XX:+PrintSignatureHandlers (in app.flags): the VM loads a disassembler"},
          "-XX:Flags=app.flags " + path, "java_mainclass=Hello", {},
          [placeDisassembler](const Folder& f) {
              placeDisassembler(f);
              writeFile(below(f.launchers, "app.flags"),
                        "+UnlockDiagnosticVMOptions\n+PrintSignatureHandlers\n");
          }},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        // Only the last settings file counts, a missing one before it too.
        {{"settings_file_last_wins", 0, 0,
          {leftOut + "-XX:Flags=none.flags: an options file",
           leftOut + "-XX:+PrintSignatureHandlers (in app.flags): the VM loads a disassembler"},
          "-XX:Flags=none.flags -XX:Flags=app.flags " + path, "java_mainclass=Hello", {},
          [placeDisassembler](const Folder& f) {
              placeDisassembler(f);
              writeFile(below(f.launchers, "app.flags"),
                        "+UnlockDiagnosticVMOptions\n+PrintSignatureHandlers\n");
          }},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        // An empty options file is read, and holds nothing.
        {{"options_file_empty", 0, -1,
          {"read as the VM reads it, each of its options below as if given alone: "
           "-XX:VMOptionsFile=empty.options"},
          "-XX:VMOptionsFile=empty.options " + path, "java_mainclass=Hello", {},
          [](const Folder& f) { writeFile(below(f.launchers, "empty.options"), ""); }},
         "hello from the checked folder"},
        // An options file of 65,535 bytes is read; one of 64 KiB is left out whole.
        {{"options_file_largest_read", 0, -1,
          {leftOut + "-javaagent:lib/agent.jar (in big.options): an agent"},
          "-XX:VMOptionsFile=big.options " + path, "java_mainclass=Hello", {},
          [placeAgent](const Folder& f) {
              placeAgent(f);
              const std::string agent = "-javaagent:lib/agent.jar -Dpad=";
              writeFile(below(f.launchers, "big.options"),
                        agent + std::string(65535 - agent.size() - 1, 'p') + "\n");
          }},
         "agent premain ran"},
        {{"options_file_too_large_to_read", 0, -1,
          {leftOut + "-XX:VMOptionsFile=big.options: an options file"},
          "-XX:VMOptionsFile=big.options " + path, "java_mainclass=Hello", {},
          [placeAgent](const Folder& f) {
              placeAgent(f);
              const std::string agent = "-javaagent:lib/agent.jar -Dpad=";
              writeFile(below(f.launchers, "big.options"),
                        agent + std::string(65536 - agent.size() - 1, 'p') + "\n");
          }},
         "agent premain ran"},
        // Both kinds of file: the settings first, whose unlock the other's flag needs.
        {{"settings_and_options_files", 0, 0,
          {leftOut + "-XX:+PrintSignatureHandlers (in app.options): the VM loads a disassembler"},
          "-XX:VMOptionsFile=app.options -XX:Flags=app.flags " + path, "java_mainclass=Hello", {},
          [placeDisassembler](const Folder& f) {
              placeDisassembler(f);
              writeFile(below(f.launchers, "app.flags"), "+UnlockDiagnosticVMOptions\n");
              writeFile(below(f.launchers, "app.options"), "-XX:+PrintSignatureHandlers\n");
          }},
         disassemblerRan, "LD_LIBRARY_PATH", "tools"},
        // A provider of the application's, which the VM runs before main.
        {{"jvmci_service_provider", 0, 0,
          {leftOut + "-XX:+EnableJVMCI: a JVMCI compiler: the VM loads it and its service providers",
           leftOut + "-XX:+EagerJVMCI: a JVMCI compiler"},
          "-XX:+UnlockExperimentalVMOptions -XX:+EnableJVMCI -XX:+EagerJVMCI "
          "--add-exports=jdk.internal.vm.ci/jdk.vm.ci.services=ALL-UNNAMED " + jvmciPath,
          "java_mainclass=Hello", {},
          [](const Folder& f) { f.place(std::string(FIXTURE_JARS) + "/jvmci.jar", "lib/jvmci.jar"); }},
         "", nullptr, "", "jvmci-provider-ran"},
        // The runtime's own JVMCI finds no compiler and ends the start: the
        // check predicts that from a start of the runtime's JVMCI alone.
        {{"jvmci_bootstrap", 1, -1,
          {leftOut + "-XX:+BootstrapJVMCI: a JVMCI compiler",
           "the runtime's own JVMCI, without the application's class path, ended the VM with: "
           "status 1"},
          "-XX:+UnlockExperimentalVMOptions -XX:+EnableJVMCI -XX:+UseJVMCICompiler -XX:+BootstrapJVMCI "
          "--add-exports=jdk.internal.vm.ci/jdk.vm.ci.services=ALL-UNNAMED " + jvmciPath,
          "java_mainclass=Hello", {},
          [](const Folder& f) { f.place(std::string(FIXTURE_JARS) + "/jvmci.jar", "lib/jvmci.jar"); }},
         "No JVMCI compiler found", nullptr, "", "jvmci-provider-ran"},
        // Locked: the VM refuses the whole start, as the launcher's.
        {{"jvmci_locked", 3, -1, {"given to the VM after all: -XX:+EnableJVMCI: an experimental flag"},
          "-XX:+EnableJVMCI -XX:+UnlockExperimentalVMOptions " + path},
         "Can not create jvm"},
        // The runtime reads these values as Boolean.parseBoolean and as an
        // empty string; any -XX flag made the check fetch its bean.
        {{"dump_class_files_any_case", 0, 0,
          {leftOut + "-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=TRUE: the runtime writes"},
          "-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=TRUE -XX:+UseSerialGC " + path},
         ""},
        // The Windows test VM ends the launcher with an access violation on
        // a property without '='.
        {{"dump_proxy_classes_no_value", 0, -1,
          {leftOut + "-Djdk.internal.lambda.dumpProxyClasses: the VM writes the classes it spins"},
          "-Djdk.internal.lambda.dumpProxyClasses -XX:+UseSerialGC " + path},
         ""},
        // Out-of-memory actions, with a footprint near the VM's limit.
        {{"out_of_memory_actions", 0, 0,
          {leftOut + "-XX:+HeapDumpOnOutOfMemoryError: an out-of-memory action",
           leftOut + "-XX:OnOutOfMemoryError=./command.sh: an out-of-memory action"},
          "-Xshare:off -XX:MaxMetaspaceSize=4800k -XX:+HeapDumpOnOutOfMemoryError "
          "-XX:OnOutOfMemoryError=./command.sh " + path,
          "java_mainclass=Hello", {}, placeCommand},
         "hello from the checked folder"},
        {{"out_of_memory_exit_and_crash", 0, 0,
          {leftOut + "-XX:+ExitOnOutOfMemoryError: an out-of-memory action",
           leftOut + "-XX:+CrashOnOutOfMemoryError: an out-of-memory action",
           leftOut + "-XX:OnError=./command.sh: a command the VM runs on a crash"},
          "-XX:+ExitOnOutOfMemoryError -XX:+CrashOnOutOfMemoryError -XX:OnError=./command.sh " + path,
          "java_mainclass=Hello", {}, placeCommand},
         ""},

        {{"left_out_java_agent", 0, 0,
          {leftOut + "-javaagent:lib/agent.jar: an agent: the VM runs its premain before main",
           "status 0: nothing stands in the way of starting the VM and calling Hello.main"},
          "-javaagent:lib/agent.jar " + path, "java_mainclass=Hello", {}, placeAgent},
         "agent premain ran"},
        {{"left_out_system_class_loader", 0, 0,
          {leftOut + "-Djava.system.class.loader=AppLoader: the application's system class loader"},
          "-Djava.system.class.loader=AppLoader " + path, "java_mainclass=Hello", {}, placeAgent},
         "loader initialiser ran"},
        {{"left_out_log_file", 0, 0,
          {leftOut + "-Xlog:gc:file=app-gc.log: a log file: the VM writes it as it starts"},
          "-Xlog:gc:file=app-gc.log " + path, "java_mainclass=Hello", {}, oldLogs},
         ""},
        {{"left_out_log_file_by_its_bare_name", 0, 0,
          {leftOut + "-Xlog:gc*:gc.log:time: a log file"},
          "-Xlog:gc*:gc.log:time " + path, "java_mainclass=Hello", {}, oldLogs},
         ""},
        {{"left_out_gc_log", 0, 0, {leftOut + "-Xloggc:gc.log: a log file"},
          "-Xloggc:gc.log " + path, "java_mainclass=Hello", {}, oldLogs},
         ""},
        {{"left_out_flight_recording", 0, 0, {leftOut + "-XX:StartFlightRecording=filename=rec.jfr"},
          "-XX:StartFlightRecording=filename=rec.jfr " + path},
         ""},
        {{"left_out_flight_recorder_repository", 0, 0,
          {leftOut + "-XX:FlightRecorderOptions=repository=jfr-repository: the flight recorder's "
                     "repository: the VM makes that folder as it starts"},
          "-XX:FlightRecorderOptions=repository=jfr-repository " + path},
         ""},
        {{"left_out_argument", 0, 0, {leftOut + "-javaagent:lib/agent.jar: an agent"}, path,
          "java_mainclass=Hello", {"-javaagent:lib/agent.jar"}, placeAgent},
         "agent premain ran"},
        {{"left_out_options_file", 0, -1,
          {"read as the VM reads it, each of its options below as if given alone: "
           "-XX:VMOptionsFile=app.options",
           leftOut + "-javaagent:lib/agent.jar (in app.options): an agent"},
          "-XX:VMOptionsFile=app.options " + path, "java_mainclass=Hello", {},
          [placeAgent](const Folder& f) {
              placeAgent(f);
              writeFile(below(f.launchers, "app.options"), "-javaagent:lib/agent.jar\n");
          }},
         "agent premain ran"},
        {{"left_out_flags_file", 0, -1,
          {"read as the VM reads it, each of its options below as if given alone: -XX:Flags=app.flags",
           "VM: VM option '+PrintVMOptions'"},
          "-XX:Flags=app.flags " + path, "java_mainclass=Hello", {},
          [](const Folder& f) { writeFile(below(f.launchers, "app.flags"), "+PrintVMOptions\n"); }},
         "VM option 'Flags=app.flags'"},
        // A java.base class of the application's, which the VM runs as it
        // starts and which leaves a marker file.
        {{"left_out_patched_runtime_class", 0, 0,
          {leftOut + "--patch-module=java.base=patch: classes in place of the runtime's own"},
          "--patch-module=java.base=patch " + path, "java_mainclass=Hello", {}, placePatch},
         "patched runtime class ran"},
        // A disassembler library on the loader's search path.
        {{"left_out_disassembler", 0, 0,
          {leftOut + "-XX:+PrintAssembly: the VM loads a disassembler library"},
          "-XX:+UnlockDiagnosticVMOptions -XX:+PrintAssembly " + path, "java_mainclass=Hello", {},
          [](const Folder& f) {
              if (std::string(HSDIS_STANDIN) != "")
                  f.place(HSDIS_STANDIN, "tools/hsdis-amd64.so");
          }},
         "disassembler library ran", "LD_LIBRARY_PATH", "tools"},
        // Each goes to the VM as the flag's default, and the launcher's
        // status is the check's.
        {{"left_out_crash_report_on_exception", 0, 0,
          {leftOut + "-XX:AbortVMOnException=java.lang.NoSuchMethodError: the VM aborts"},
          "-XX:+UnlockDiagnosticVMOptions -XX:AbortVMOnException=java.lang.NoSuchMethodError " + path},
         ""},
        {{"left_out_attach_socket", 0, 0, {leftOut + "-XX:+StartAttachListener: the VM makes its attach"},
          "-XX:+StartAttachListener " + path},
         ""},
        {{"left_out_profiler_files", 0, 0, {leftOut + "-XX:+UseOprofile: the VM writes files"},
          "-XX:+UseOprofile " + path},
         ""},
        {{"left_out_heap_file", 0, 0, {leftOut + "-XX:AllocateHeapAt=.: the VM makes its heap's"},
          "-XX:AllocateHeapAt=. " + path},
         ""},
        {{"left_out_url_handlers", 0, 0,
          {leftOut + "-Djava.protocol.handler.pkgs=org.example: URL handlers of the application"},
          "-Djava.protocol.handler.pkgs=org.example " + path},
         ""},
        {{"left_out_jvmci_configuration", 0, 0,
          {leftOut + "-XX:JVMCILibDumpJNIConfig=jni.cfg: the VM writes the JVMCI library's"},
          "-XX:+UnlockExperimentalVMOptions -XX:+EnableJVMCI -XX:JVMCILibDumpJNIConfig=jni.cfg " + path},
         "Dumped JVMCI shared library JNI configuration to jni.cfg"},
        // Locked: the VM refuses the flag's default as it refuses the flag.
        {{"left_out_locked_flag", 3, -1, {leftOut + "-XX:+PrintAssembly: the VM loads a disassembler"},
          "-XX:+PrintAssembly " + path},
         "Can not create jvm"},
        {{"left_out_locked_perf_map", 3, -1, {leftOut + "-XX:+DumpPerfMapAtExit: the VM writes a map"},
          "-XX:+DumpPerfMapAtExit " + path},
         "Can not create jvm"},
#ifdef _WIN32
        // The Windows test VM takes the class library named before its own.
        {{"left_out_boot_class_path_prepend", 0, 0,
          {leftOut + "-Xbootclasspath/p:patch: a class library in place of or before"},
          "-Xbootclasspath/p:patch " + path, "java_mainclass=Hello", {}, placePatch},
         ""},
#endif
    };
    for (const LeftOutCase& c : cases) {
        if (realVmStatus(c.vm) < 0)
            continue;
        Row row = realVmRow(c.vm);
        row.reportLacks = {"agent premain ran", "loader initialiser ran", "patched runtime class ran",
                           "disassembler library ran", "a -XX flag the VM does not know"};
#ifndef _WIN32
        row.launcherOutputHas = c.ranInTheLauncher;
        row.searchVariable = c.searchVariable;
        row.searchFolder = c.searchFolder;
        row.launcherLeaves = c.launcherLeaves;
#endif
        runRow(row);
    }
    // Left out but refused by the VM: nothing of the application stands
    // behind them, so the VM gets them and refuses them as the launcher's.
    const std::string given = "given to the VM after all: ";
    std::vector<LeftOutCase> refused = {
        {{"missing_agent_jar", 1, 0,
          {given + "-javaagent:lib/none.jar: the file it names does not exist"},
          "-javaagent:lib/none.jar " + path},
         "agent library failed to init: instrument"},
        {{"missing_agent_jar_with_options", 1, 0, {given + "-javaagent:lib/none.jar=verbose: the file"},
          "-javaagent:lib/none.jar=verbose " + path},
         "agent library failed to init: instrument"},
        {{"missing_agent_jar_as_argument", 1, 0, {given + "-javaagent:lib/none.jar: the file"}, path,
          "java_mainclass=Hello", {"-javaagent:lib/none.jar"}},
         "agent library failed to init: instrument"},
        {{"missing_system_class_loader", 1, -1,
          {given + "-Djava.system.class.loader=NoLoader: a first dry run found no class of that name"},
          "-Djava.system.class.loader=NoLoader " + path},
         "java.lang.Error: NoLoader"},
        {{"missing_options_file", 3, -1, {given + "-XX:VMOptionsFile=none.options: the file"},
          "-XX:VMOptionsFile=none.options " + path},
         "Can not create jvm"},
        // An empty path names no file the VM can open.
        {{"options_file_of_no_name", 3, -1, {given + "-XX:VMOptionsFile=: the file"},
          "-XX:VMOptionsFile= " + path},
         "Can not create jvm"},
        {{"settings_file_of_no_name", 3, -1, {given + "-XX:Flags=: the file"}, "-XX:Flags= " + path},
         "Can not create jvm"},
        {{"agent_jar_of_no_name", 1, 0, {given + "-javaagent:: the file"}, "-javaagent: " + path},
         ""},
        {{"agent_jar_of_no_name_with_options", 1, 0, {given + "-javaagent:=verbose: the file"},
          "-javaagent:=verbose " + path},
         "agent library failed to init: instrument"},
#ifndef _WIN32
        // HotSpot refuses a class library before its own, and nothing of it runs.
        {{"boot_class_path_prepend", 3, -1,
          {given + "-Xbootclasspath/p:patch: a runtime of Java 9 or later refuses it",
           "[-Xbootclasspath/p:patch] names a class library in place of or before the runtime's: a VM of Java 9 or later refuses it"},
          "-Xbootclasspath/p:patch " + path, "java_mainclass=Hello", {}, placePatch},
         "Can not create jvm"},
        {{"boot_class_path_replaced", 3, -1,
          {given + "-Xbootclasspath:patch: a runtime of Java 9 or later refuses it",
           "[-Xbootclasspath:patch] names a class library in place of or before the runtime's: a VM of Java 9 or later refuses it"},
          "-Xbootclasspath:patch " + path, "java_mainclass=Hello", {}, placePatch},
         "Can not create jvm"},
#endif
    };
    for (const LeftOutCase& c : refused) {
        Row row = realVmRow(c.vm);
#ifndef _WIN32
        row.reportLacks = {"nothing stands in the way"};
        row.launcherOutputHas = c.ranInTheLauncher;
#endif
        runRow(row);
    }
    // Kept: they write to standard output only, or only on a failure the
    // dry run does not meet, or name the VM's own manager.
    const std::pair<const char*, const char*> kept[] = {
        {"kept_log_to_standard_output", "-Xlog:gc"},
        {"kept_log_to_stdout", "-Xlog:gc:stdout"},
        {"kept_log_to_stderr", "-Xlog:gc*:stderr:time"},
        {"kept_error_file", "-XX:ErrorFile=crash.log"},
        {"kept_flight_recorder_options", "-XX:FlightRecorderOptions=stackdepth=128"},
        {"kept_logging_class", "-Djava.util.logging.config.class=AppLoader"},
        {"kept_security_manager_allowed", "-Djava.security.manager=allow"},
        {"kept_module_path", "--module-path=mods --add-modules=ALL-MODULE-PATH"},
        {"kept_limit_modules", "--limit-modules=java.base,java.management"},
        {"kept_add_opens", "--add-opens=java.base/java.lang=ALL-UNNAMED"},
        {"kept_boot_class_path_append", "-Xbootclasspath/a:extra"},
        {"kept_class_archive", "-XX:SharedArchiveFile=none.jsa"},
    };
    for (const auto& option : kept) {
        Row row = realVmRow({option.first, 0, 0, {"status 0: nothing stands"},
                             std::string(option.second) + " " + path});
        row.reportLacks = {leftOut};
        runRow(row);
    }
}

// The VM takes options from the environment too: the dry run's VM runs
// without them, and the report names each that is set with a warning.
TEST(LaunchCheck, RealVmEnvironmentOptions)
{
    const std::string agent = "-javaagent:lib/agent.jar";
    auto placeAgent = [](const Folder& f) {
        f.place(std::string(FIXTURE_JARS) + "/agent.jar", "lib/agent.jar");
    };
    for (const char* name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"}) {
        const std::string variable = name;
        Row row = realVmRow({name, 0, 0,
                             {"left out of the dry run: " + variable + "=[" + agent +
                              "]: options from the environment, not reviewed here",
                              "warning: " + variable + " is set: the launcher's VM takes it"},
                             "-Djava.class.path=classes", "java_mainclass=Hello", {}, placeAgent,
                             variable + " is set"});
        row.environment = {{variable, agent}};
        row.reportLacks = {"agent premain ran"};
#ifndef _WIN32
        row.launcherOutputHas = "agent premain ran";
#endif
        runRow(row);
    }
    // Read only by the java command: neither VM takes it, nor is it named.
    Row java = realVmRow({"jdk_java_options", 0, 0, {"status 0: nothing stands in the way"},
                          "-Djava.class.path=classes", "java_mainclass=Hello", {}, placeAgent});
    java.environment = {{"JDK_JAVA_OPTIONS", agent}};
    java.reportLacks = {"agent premain ran", "JDK_JAVA_OPTIONS", "warning"};
    runRow(java);
}

#ifndef _WIN32
// Linux reads no symbol one library takes from another: only the dry run
// learns that the VM library does not load, and says that, never a status
// of a VM that did not run.
TEST(LaunchCheck, DryRunLibraryDoesNotLoad)
{
    Row row = {"dry_run_companion_lacks_a_function", 2,
               {"VM library: not loaded", "status 2: the VM library did not load"},
               [](const Folder& f) {
                   f.place(STANDIN_VM_COMPANION_ORIGIN, vmFile);
                   f.place(VM_COMPANION_WITHOUT_MARK, "jre/lib/" + companion);
                   f.configure(native(vmFile), standinOptions, "Hello");
                   return std::string();
               }};
    row.reportLacks = {"the VM ended the process"};
    runRow(row);
}
#endif

#ifdef _WIN32
// A file of the system's folder for the guard's lifetime.
class InSystemFolder {
public:
    InSystemFolder(const std::string& built, const std::string& name)
    {
        char folder[MAX_PATH];
        GetSystemDirectoryA(folder, sizeof folder);
        path_ = joinPath(folder, name);
        copyFile(buildTreePath(built), path_);
    }
    ~InSystemFolder() { DeleteFileA(path_.c_str()); }
    InSystemFolder(const InSystemFolder&) = delete;
    InSystemFolder& operator=(const InSystemFolder&) = delete;

private:
    std::string path_;
};

// The dry run's child finds the VM's DLLs where the launcher finds them:
// the launcher's folder first, never the check's own.
TEST(LaunchCheck, DryRunSearchesWhereTheLauncherDoes)
{
    // An older companion beside the check, which lacks what the VM imports:
    // the launcher never sees it.
    Row besideTheCheck = {"dry_run_not_beside_the_check", 0,
                          {companion + ": ", "status 0: nothing stands in the way"},
                          [](const Folder& f) {
                              f.place(STANDIN_VM_COMPANION, vmFile);
                              f.place(VM_COMPANION, companion);
                              f.configure(native(vmFile), standinOptions, "Hello");
                              return std::string();
                          }};
    besideTheCheck.besideTheCheck = {{VM_COMPANION_WITHOUT_MARK, companion}};
    runRow(besideTheCheck);

    // An older copy in the system's folder, the good one beside the
    // launcher, which the loader searches first.
    const std::string systemCompanion = "vm_system_companion.dll";
    InSystemFolder older(VM_SYSTEM_COMPANION_OLDER, systemCompanion);
    runRow({"dry_run_launcher_folder_before_the_system", 0,
            {systemCompanion + ": ", "status 0: nothing stands in the way"},
            [systemCompanion](const Folder& f) {
                f.place(STANDIN_VM_SYSTEM_COMPANION, vmFile);
                f.place(VM_SYSTEM_COMPANION, systemCompanion);
                f.configure(native(vmFile), standinOptions, "Hello");
                return std::string();
            }});
}

// The dry run runs in the launcher's code page, which its manifest sets:
// its own, else the file beside it; activeCodePage counts only in the 2019
// namespace. The folder's name holds letters beyond ASCII that the ANSI
// code page (1252 under Wine's C.UTF-8) holds too.
TEST(LaunchCheck, RealVmDryRunInTheLaunchersCodePage)
{
    const std::string folderName = "M\xfcller B\xfcro";
    const std::string manifest = readFile(buildTreePath(UTF8_LAUNCHER_MANIFEST));
    std::string manifest2005 = manifest;
    manifest2005.replace(manifest2005.find("/2019/"), 6, "/2005/");
    // Windows' side-by-side parser refuses it, and Windows then starts no
    // program with it; Wine fails to parse it and runs in the ANSI code page.
    std::string unversioned = manifest;
    unversioned.erase(unversioned.find(" manifestVersion=\"1.0\""), 22);
    // Well-formed, but with a processing instruction the parser ignores the
    // whole manifest (measured under Wine): the program starts in the ANSI
    // code page, its activeCodePage unread.
    std::string instruction = manifest;
    instruction.insert(instruction.find("?>") + 2, "\n<?note kept?>");
    // Padded by a comment to a size: the check reads as much as the
    // stamping tool and the build take, 256 KiB less one. At the limit its
    // code page is unknown to the check: one the loader does not read.
    auto padded = [](std::string text, std::size_t size) {
        const std::size_t room = size - text.size() - 8;
        text.insert(text.find("?>") + 2, "\n<!--" + std::string(room, 'x') + "-->");
        return text;
    };
    auto beside = [](const std::string& text) {
        return [text](const Folder& f) {
            for (const char* name : programNames)
                writeFile(joinPath(f.launchers, std::string(name) + ".manifest"), text);
        };
    };
    const std::string started =
        "status 0: nothing stands in the way of starting the VM and calling Hello.main";
    const std::string path = "-Djava.class.path=classes";
    struct CodePageCase {
        VmCase vm;
        bool ownManifest;  // the launchers built with the UTF-8 manifest
        std::vector<std::string> lacks = {};
    };
    // The Windows test VM reads the ANSI bytes of such a folder as UTF-8 and
    // finds nothing on the class path: the check names the folder and the
    // manifest, never the class already written.
    const std::string utf8Way = "holds letters beyond ASCII, which the VM cannot read its class "
                                "path through in the ANSI code page: stamp the launchers with a "
                                "manifest that chooses the UTF-8 code page (launchstamp --manifest)";
    const std::string jarPath = "-Djava.class.path=lib/main.jar";
    std::vector<CodePageCase> cases = {
        {{"utf8_launcher_beyond_ascii", 0, 0,
          {"code page: UTF-8", started}, path},
         true},
        {{"utf8_manifest_beside_the_launcher", 0, 0,
          {"bytes, from the file beside it", "code page: UTF-8", started}, path,
          "java_mainclass=Hello", {}, beside(manifest)},
         false},
        {{"own_manifest_before_the_file_beside", 0, 0,
          {"the loader passes it over", "code page: UTF-8", started}, path,
          "java_mainclass=Hello", {}, beside(manifest2005)},
         true},
        {{"manifest_beside_in_the_2005_namespace", -1, -1,
          {"bytes, from the file beside it", "not in the namespace the loader reads it in"}, path,
          "java_mainclass=Hello", {}, beside(manifest2005)},
         false},
        {{"manifest_beside_without_its_version", -1, -1,
          {"warning: Windows would not start this program: its manifest beside it is not one "
           "Windows takes: its root element has no manifestVersion=\"1.0\"",
           "code page: none read"},
          path, "java_mainclass=Hello", {}, beside(unversioned)},
         false},
        {{"manifest_beside_past_64_kib", 0, 0,
          {"70000 bytes, from the file beside it", "code page: UTF-8", started}, path,
          "java_mainclass=Hello", {}, beside(padded(manifest, 70000))},
         false},
        {{"manifest_beside_at_the_tools_limit", -1, -1,
          {"more than the 262143 bytes the tools read, from the file beside it"}, path,
          "java_mainclass=Hello", {}, beside(padded(manifest2005, 262144))},
         false},
        {{"manifest_beside_with_an_instruction", -1, -1,
          {"warning: the loader ignores this program's manifest beside it: it holds a processing "
           "instruction, for which the side-by-side parser ignores the whole manifest",
           "code page: none read"},
          path, "java_mainclass=Hello", {}, beside(instruction)},
         false},
        {{"ansi_launcher_beyond_ascii", -1, -1, {"configuration path"}, path}, false},
        {{"ansi_launcher_folder_keeps_the_class_path", 4, 4,
          {"the launcher's folder is named with letters beyond ASCII"}, path},
         false},
        {{"ansi_launcher_folder_keeps_the_jar", 4, 4,
          {"the class java_mainclass names: this jar holds it"}, jarPath},
         false, {"write instead: java_mainclass=Hello", "write java_mainclass"}},
        {{"utf8_launcher_folder_reads_the_jar", 0, 0, {"code page: UTF-8", started}, jarPath},
         true},
    };
    for (CodePageCase& c : cases) {
        if (std::string(c.vm.name) == "ansi_launcher_folder_keeps_the_class_path")
            c.vm.lastLineHas = "; classes holds it (the class's file below it), but the folder's name";
        if (std::string(c.vm.name) == "ansi_launcher_folder_keeps_the_jar")
            c.vm.lastLineHas = "; lib/main.jar holds it (its manifest's Main-Class), but the folder's name";
    }
    for (const CodePageCase& c : cases) {
        Row row = realVmRow(c.vm);
        // Agreement is all these rows ask where the status is -1.
        row.status = c.vm.windowsStatus;
        row.launchersBelow = folderName;
        if (c.ownManifest) {
            row.launchers = {CONLAUNCHER_UTF8, GUILAUNCHER_UTF8};
            row.reportLacks = {"from the file beside it"};
        }
        row.reportLacks.insert(row.reportLacks.end(), c.lacks.begin(), c.lacks.end());
        if (c.vm.windowsStatus == 4) {
            row.reportHas.push_back(utf8Way);
            row.reportHas.push_back("  launchers with a manifest that chooses the UTF-8 code page "
                                    "(recommended.manifest");
        }
        row.launcherOutputHas = c.vm.windowsStatus == 0 ? "hello from the checked folder" : "";
        runRow(row);
    }
}
#endif

// Without a launcher there is nothing to predict: status 9 and one line why.
TEST(LaunchCheck, NoLauncherNoPrediction)
{
    std::string folder = makeScratchFolder("no_launcher");
    std::string text = joinPath(folder, "notes.txt");
    writeFile(text, "java_jvmpath=x\n");
    std::string cut = joinPath(folder, "cut.exe");
    writeFile(cut, readFile(buildTreePath(CONLAUNCHER)).substr(0, 200));
    std::string library = joinPath(folder, companion);
    copyFile(buildTreePath(VM_COMPANION), library);
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {joinPath(folder, "absent.exe"), "problem: no such file"},
        {folder, "problem: a folder, not a file"},
        {text, "problem: no "},
        {cut, "cut short"},
        {library, "problem: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), {c.path}, elsewhere());
        EXPECT_EQ(check.status, 9);
        EXPECT_NE(check.output.find(c.says), std::string::npos) << check.output;
        EXPECT_EQ(lastLine(check.output).compare(0, 11, "no status: "), 0) << check.output;
        EXPECT_EQ(check.errorOutput, "");
    }
}

#ifdef _WIN32
// Whether Wine's loader maps the program: a start held before its first
// instruction, so that one mapped out of place never runs.
bool loaderMaps(const std::string& path, DWORD& error)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + path + "\"";
    if (!CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
        error = GetLastError();
        return false;
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    error = 0;
    return true;
}

// A launcher whose headers break a rule of the loader's is named as a
// program Windows would not load, with the rule, and nothing is predicted;
// one that breaks only an ask of the format the loader does not apply is
// said to load, with a note. Beside each, Wine's own loader on the file.
TEST(LaunchCheck, ProgramsWindowsWouldNotLoad)
{
    std::string folder = makeScratchFolder("not_loaded");
    const std::string image = readFile(buildTreePath(CONLAUNCHER));
    auto get32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(image[at + static_cast<std::size_t>(i)]);
        return value;
    };
    auto put32 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    const std::size_t pe = get32(0x3c);
    const std::size_t optional = pe + 24;
    const std::size_t table = optional + (get32(pe + 20) & 0xffff);
    // maps: Wine's loader maps it. A section off a 512-byte boundary maps,
    // out of place: started, it crashes or hangs (measured), so refused.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        bool maps;
        const char* says;
    } cases[] = {
        {"headers_past_section.exe", optional + 60, get32(table + 20) + 1, true, nullptr},
        {"one_address.exe", table + 40 + 12, get32(table + 12), true,
         "(its headers: the format asks for sections that do not overlap in memory, Windows loads it)"},
        {"alignment.exe", optional + 36, 0x300, true,
         "(its headers: the format asks for FileAlignment a power of two from 512 to 64 KiB and at "
         "most SectionAlignment, Windows loads it)"},
        {"image_short.exe", optional + 56, get32(table + 12), false,
         "problem: a Windows image that Windows would not load: its SizeOfImage does not cover its last section"},
        {"flat_1024.exe", optional + 32, 1024, false,
         "problem: a Windows image that Windows would not load: its SectionAlignment is below the page "
         "size and its FileAlignment differs from it"},
        {"flat_512.exe", optional + 32, 512, false,
         "problem: a Windows image that Windows would not load: its SectionAlignment is below the page "
         "size and a section's file offset is not its address"},
        {"sector.exe", table + 20, get32(table + 20) + 16, true,
         "problem: a Windows image that Windows would not load: a section's file data starts off a "
         "512-byte boundary, so it would be mapped out of place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string spoilt = image;
        put32(spoilt, c.at, c.value);
        const std::string path = joinPath(folder, c.name);
        writeFile(path, spoilt);
        DWORD error = 0;
        EXPECT_EQ(loaderMaps(path, error), c.maps) << "error " << error;
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), {path}, elsewhere());
        const bool refused = c.says != nullptr && c.says[0] != '(';
        if (refused) {
            EXPECT_EQ(check.status, 9);
        } else {
            EXPECT_EQ(check.output.find("would not load"), std::string::npos) << check.output;
        }
        if (c.says != nullptr) {
            EXPECT_NE(check.output.find(c.says), std::string::npos) << check.output;
        }
    }
}
#endif

#ifdef _WIN32
// The launcher's own manifest is read up to the limit the stamping tool and
// the build take, 256 KiB less one: judged and its code page read below it,
// named as too large at it.
TEST(LaunchCheck, OwnManifestAtTheToolsLimit)
{
    std::string folder = makeScratchFolder("manifest_limit");
    const struct {
        const char* program;
        const char* says;
        const char* codePage;
    } cases[] = {
        {CONLAUNCHER_MANIFEST_262143, "manifest: 262143 bytes", "code page: UTF-8"},
        {CONLAUNCHER_MANIFEST_262144, "manifest: more than the 262143 bytes the tools read", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string program = joinPath(folder, "viewer_c.exe");
        copyFile(buildTreePath(c.program), program);
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), {program}, elsewhere());
        EXPECT_NE(check.output.find(c.says), std::string::npos) << check.output;
        if (c.codePage != nullptr) {
            EXPECT_NE(check.output.find(c.codePage), std::string::npos) << check.output;
        } else {
            EXPECT_EQ(check.output.find("code page:"), std::string::npos) << check.output;
        }
    }
}
#endif

// The check's own command line: its help, a dry run turned off, and what it
// does not take.
TEST(LaunchCheck, CommandLine)
{
    std::string folder = makeScratchFolder("command_line");
    Folder f;
    f.launchers = folder;
    copyFile(buildTreePath(CONLAUNCHER), f.program(0));
    f.place(STANDIN_VM, vmFile);
    f.configure(native(vmFile), standinOptions, "Hello");
    std::string launcher = f.program(0);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        {{"--help"}, 0, {"usage: launchcheck [--no-dry-run] PATH-OF-LAUNCHER [-- ARGUMENTS...]",
                         "launchcheck [--no-dry-run] PATH-OF-LAUNCHER --tail TEXT",
                         "--no-dry-run leaves the VM unstarted"}},
        {{}, 9, {"usage: launchcheck", "no status: no launcher given"}},
        {{"--version"}, 0, {std::string("launchcheck ") + LAUNCHER_PROJECT_VERSION}},
        {{"--version", launcher}, 9, {"no status: no launcher given"}},
        {{"--help", launcher}, 9, {"no status: no launcher given"}},
        {{launcher, "-Dx=1"}, 9, {"no status: no launcher given"}},
        {{"--no-dry-run", launcher}, 0, {"off (--no-dry-run): the VM is not started",
                                         "status 0: nothing stands in the way of starting the VM"}},
        {{launcher}, 0, {"JNI_CreateJavaVM returned: 0", "VM: option [-Dx=1]",
                         "main class lookup: unavailable"}},
        {{launcher, "--"}, 0, {"given after --: 0"}},
        {{launcher, "--tail"}, 9, {"no status: no launcher given"}},
        {{launcher, "--tail", "a", "b"}, 9, {"no status: no launcher given"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(nothing)" : c.arguments[0]);
        ProgramRun check = runProgram(buildTreePath(LAUNCHCHECK), c.arguments, elsewhere());
        EXPECT_EQ(check.status, c.status) << check.output;
        for (const std::string& line : c.says)
            EXPECT_NE(check.output.find(line), std::string::npos) << "no \"" << line << "\" in:\n"
                                                                   << check.output;
        EXPECT_EQ(check.errorOutput, "");
    }
}

}  // namespace
