// The launch check against the real launchers. Each row lays out a real
// folder (launchers, configuration, libraries), runs the check on each
// launcher there, then that launcher, both from an unrelated folder, and
// requires:
//   - the check's exit status to be the launcher's real status;
//   - the check's last line to quote the line the launcher really printed;
//   - the report to name what stands in the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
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

const std::string& elsewhere()
{
    static const std::string folder = makeScratchFolder("elsewhere");
    return folder;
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
    SearchFirst search(row.searchVariable, below(folder.launchers, row.searchFolder));

    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(std::string(row.name) + ", " + buildNames[build] + " launcher");
        ProgramRun check, run;
        if (row.wideName) {
#ifdef _WIN32
            const std::string program = joinPath(joinPath(root, row.launchersBelow),
                                                 programNames[build]);
            check = runCommandLineUtf8(buildTreePath(LAUNCHCHECK),
                                       "launchcheck \"" + program + "\"", elsewhere());
            run = runCommandLineUtf8(program, "\"" + program + "\"", elsewhere());
#endif
        } else {
            std::vector<std::string> checkArguments = {folder.program(build)};
            if (!row.arguments.empty())
                checkArguments.push_back("--");
            checkArguments.insert(checkArguments.end(), row.arguments.begin(), row.arguments.end());
            check = runProgram(buildTreePath(LAUNCHCHECK), checkArguments, elsewhere());
            run = runProgram(folder.program(build), row.arguments, elsewhere());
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
    // Names the code page holds keep their long form (bytes of code page 1252).
    // Each row its own scratch folder: a row's folder is removed and made
    // again while the processes of the row before may still hold theirs.
    const char* const codePageRows[][2] = {{"folder_in_the_code_page_cafe", "Caf\xE9 Viewer"},
                                           {"folder_in_the_code_page_buero", "B\xFCro"}};
    for (const auto& names : codePageRows) {
        const char* name = names[1];
        table.push_back({names[0], 0, {"status 0: "},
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
    return table;
}

TEST(LaunchCheck, PredictsTheLauncherStatus)
{
    for (const Row& row : rows())
        runRow(row);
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
// lib/hello.jar (Hello) and lib/app.jar (a manifest whose Class-Path names
// hello.jar), the VM and a configuration with these options after the VM's own.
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
                   for (const char* jar : {"hello.jar", "app.jar"})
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
    };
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
