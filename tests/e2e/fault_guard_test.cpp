// A fault that nothing in the process handles, inside the VM while it is
// created or while main runs: the launcher prints one line naming the
// fault's code and module, and the process ends with the fault's code as
// Windows gives it, read whole by the test driver (a Linux shell would see
// its low byte only). The windowed build prints the same line to a
// redirected output; its box, where the output reaches nobody, is
// tests/dialog's.
#include <gtest/gtest.h>

#include <string>

#include "launch_folder.h"

namespace {

class FaultGuard : public ::testing::TestWithParam<Build> {};

TEST_P(FaultGuard, AnUnhandledFaultIsNamedAndEndsWithItsCode)
{
    const std::string mainCalled = "FindClass [app/Main]\n"
                                   "GetStaticMethodID [main] [([Ljava/lang/String;)V]\n"
                                   "CallStaticVoidMethod argument=null\n";
    const struct {
        const char* fault;
        unsigned long code;
        bool inMain;
        const char* codeText;
    } cases[] = {
        {"create:null", 0xC0000005ul, false, "0xC0000005"},
        {"main:null", 0xC0000005ul, true, "0xC0000005"},
        {"main:stack", 0xC00000FDul, true, "0xC00000FD"},
    };
    LaunchFolder folder = makeLaunchFolder();
    copyFile(standinVm(), joinPath(folder.folder, "standin_vm.dll"));
    writeConfiguration(folder, configuration("standin_vm.dll", "-Da", "app.Main"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        StandinSetting setting("STANDIN_VM_FAULT", c.fault);

        ProgramRun run = launch(folder, GetParam());

        EXPECT_EQ(static_cast<unsigned long>(static_cast<unsigned>(run.status)), c.code);
        std::string line = std::string("The launch faulted: exception ") + c.codeText +
                           " in standin_vm.dll";
        // 64-bit Wine leaves a spent stack under 2 KiB for the dispatch of
        // its overflow (measured: 1808 bytes; it ignores
        // SetThreadStackGuarantee), too little for any filter to run, and
        // ends main's thread: the launcher sees that end instead.
        if (sizeof(void*) == 8 && std::string(c.fault) == "main:stack")
            line = "The launch faulted: main's thread ended with no fault reported, as a stack "
                   "overflow without room to report it ends it (exception 0xC00000FD)";
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated({"-Da"}) +
                                  (c.inMain ? mainCalled : "") + launcherLine(line));
    }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, FaultGuard, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
