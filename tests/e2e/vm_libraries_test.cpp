// Windows: a bundled VM's jvm.dll imports a library of its own distribution
// (the C runtime that a runtime keeps in jre\bin, above bin\server\jvm.dll).
// The launcher first loads the VM as it always has; only when that fails
// does it load it again with the VM's folder and the folder above it
// searched, so a copy the standard search finds (beside the launcher) still
// wins. A relative VM path is taken against the launcher's folder only.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "launch_folder.h"

namespace {

constexpr char serverVm[] = "jre\\bin\\server\\jvm.dll";
constexpr char runtimeFile[] = "standin_vm_runtime.dll";

struct RuntimeRow {
    const char* name;
    std::vector<std::string> runtimeIn;  // folders below the launcher's; "" is the launcher's own
    bool fullVmPath;                     // java_jvmpath names jvm.dll by its full path
    const char* loadedFrom;              // the folder the loaded copy lies in; null: status 2
};

class VmLibraries : public ::testing::TestWithParam<Build> {};

// Puts built at folder\relative, making the folders on the way.
void place(const std::string& folder, const std::string& relative, const std::string& built)
{
    std::string path = folder;
    std::size_t start = 0;
    for (std::size_t end; (end = relative.find('\\', start)) != std::string::npos; start = end + 1) {
        path = joinPath(path, relative.substr(start, end - start));
        CreateDirectoryA(path.c_str(), nullptr);
    }
    copyFile(buildTreePath(built), joinPath(path, relative.substr(start)));
}

std::string runtimeLoaded(const std::string& folderName)
{
    return "runtime standin_vm_runtime from " + folderName + "\n";
}

TEST_P(VmLibraries, TheVmsOwnLibraryIsFoundInTheRuntimesFolders)
{
    const RuntimeRow rows[] = {
        {"in jre\\bin", {"jre\\bin"}, false, "bin"},
        {"in jre\\bin, full VM path", {"jre\\bin"}, true, "bin"},
        {"beside the VM", {"jre\\bin\\server"}, false, "server"},
        {"beside the launcher", {""}, false, ""},
        // The first load finds the launcher's copy; no second load happens.
        {"beside the launcher and in jre\\bin", {"", "jre\\bin"}, false, ""},
        {"nowhere", {}, false, nullptr},
        // Only the VM's folder and the one above are added, not jre.
        {"in jre", {"jre"}, false, nullptr},
    };
    for (const RuntimeRow& r : rows) {
        SCOPED_TRACE(r.name);
        LaunchFolder folder = makeLaunchFolder();
        place(folder.folder, serverVm, STANDIN_VM_WITH_RUNTIME);
        for (const std::string& in : r.runtimeIn)
            place(folder.folder, in.empty() ? runtimeFile : in + "\\" + runtimeFile,
                  STANDIN_VM_RUNTIME);
        std::string jvmPath = r.fullVmPath ? joinPath(folder.folder, serverVm) : serverVm;
        writeConfiguration(folder, configuration(jvmPath, "-Da", "Main"));

        ProgramRun run = launch(folder, GetParam());
        const std::string launcherFolderName = folder.folder.substr(folder.folder.rfind('\\') + 1);
        EXPECT_EQ(run.status, r.loadedFrom ? 0 : 2);
        EXPECT_EQ(run.output,
                  currentDirectoryLine(folder) +
                      (r.loadedFrom ? runtimeLoaded(*r.loadedFrom ? r.loadedFrom : launcherFolderName) +
                                          vmCreated({"-Da"}) + mainRan("Main")
                                    : cannotLoadLibrary(jvmPath)));
    }
}

// The folder put first on PATH for the guard's lifetime.
class PathFirst {
public:
    explicit PathFirst(const std::string& folder)
    {
        char value[32768];
        DWORD length = GetEnvironmentVariableA("PATH", value, sizeof value);
        old_ = length > 0 && length < sizeof value ? value : "";
        SetEnvironmentVariableA("PATH", (folder + ";" + old_).c_str());
    }
    ~PathFirst() { SetEnvironmentVariableA("PATH", old_.c_str()); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string old_;
};

TEST_P(VmLibraries, ARelativeVmPathNeverLoadsAVmFromPath)
{
    // The bundled VM is gone; a VM of the same relative path lies under a
    // folder on PATH, where the loader's own search would find it.
    LaunchFolder folder = makeLaunchFolder();
    std::string foreign = makeScratchFolder(std::string("foreign ") + buildName(GetParam()));
    place(foreign, "jre\\bin\\jvm.dll", standinVm());
    writeConfiguration(folder, configuration("jre\\bin\\jvm.dll", "-Da", "Main"));
    PathFirst path(foreign);

    ProgramRun run = launch(folder, GetParam());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) + cannotLoadLibrary("jre\\bin\\jvm.dll"));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, VmLibraries, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
