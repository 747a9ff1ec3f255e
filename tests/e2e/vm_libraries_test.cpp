// Windows: a bundled VM's jvm.dll imports a library of its own distribution
// (the C runtime in the VM's bin folder). The launcher loads the VM with
// LoadLibraryA and the configured path, unchanged; where the loader then
// looks for that import decides whether the VM loads at all. Windows'
// documented search order for it is the executable's folder, the system
// folders, the current directory and PATH, never the folder of the library
// that imports it. These rows record what the loader does with the shipped
// layout, jre\bin\jvm.dll; Wine 8.0 keeps to that order.
#include <gtest/gtest.h>

#include "launch_folder.h"

namespace {

enum class RuntimeAt { nowhere, besideTheVm, besideTheLauncher };

struct RuntimeRow {
    const char* name;
    RuntimeAt at;
    bool absoluteVmPath;  // java_jvmpath names jvm.dll by its full path
    bool loads;
};

class VmLibraries : public ::testing::TestWithParam<Build> {};

TEST_P(VmLibraries, TheVmsOwnLibraryIsFoundOnlyWhereTheLoaderLooks)
{
    const RuntimeRow rows[] = {
        // The import is real: without the library the VM does not load.
        {"nowhere", RuntimeAt::nowhere, false, false},
        // The VM's own folder is not searched, whether the configured path
        // is relative or full: status 2, as for a VM that is not there.
        {"beside the VM only", RuntimeAt::besideTheVm, false, false},
        {"beside the VM only, full VM path", RuntimeAt::besideTheVm, true, false},
        // The executable's folder is searched first.
        {"beside the launcher", RuntimeAt::besideTheLauncher, false, true},
    };
    for (const RuntimeRow& r : rows) {
        SCOPED_TRACE(r.name);
        LaunchFolder folder = makeLaunchFolder();
        std::string bin = joinPath(joinPath(folder.folder, "jre"), "bin");
        makeFolder(joinPath(folder.folder, "jre"));
        makeFolder(bin);
        copyFile(buildTreePath(STANDIN_VM_WITH_RUNTIME), joinPath(bin, "jvm.dll"));
        if (r.at != RuntimeAt::nowhere)
            copyFile(buildTreePath(STANDIN_VM_RUNTIME),
                     joinPath(r.at == RuntimeAt::besideTheVm ? bin : folder.folder,
                              "standin_vm_runtime.dll"));
        std::string jvmPath = r.absoluteVmPath ? joinPath(bin, "jvm.dll") : "jre\\bin\\jvm.dll";
        writeConfiguration(folder, configuration(jvmPath, "-Da", "Main"));

        ProgramRun run = launch(folder, GetParam());
        EXPECT_EQ(run.status, r.loads ? 0 : 2);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                  (r.loads ? "runtime standin_vm_runtime\n" + vmCreated({"-Da"}) +
                                                 mainRan("Main")
                                           : cannotLoadLibrary(jvmPath)));
    }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, VmLibraries, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
