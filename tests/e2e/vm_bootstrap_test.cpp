// Loading the VM library, creating the VM, running main and shutting down:
// every outcome with its exit status and message, for both builds.
#include <gtest/gtest.h>

#include "launch_folder.h"

namespace {

class VmBootstrap : public ::testing::TestWithParam<Build> {};

TEST_P(VmBootstrap, DotsOfTheMainClassBecomeSlashes)
{
    const struct {
        std::string configured;
        std::string found;
    } cases[] = {
        {"Main", "Main"},
        {"org.tessal.pageloom2.App", "org/tessal/pageloom2/App"},
        {".a..b.", "/a//b/"},
        {"a.b ", "a/b "},
        {"a.b\t", "a/b\\x09"},
        {"", ""},
    };
    LaunchFolder folder = makeLaunchFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        writeConfiguration(folder, configuration(standinVm(), "-Da", c.configured));
        ProgramRun run = launch(folder, GetParam());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated({"-Da"}) + mainRan(c.found));
    }
}

// The path in the status-2 message is the configured text, not a resolved one.
TEST_P(VmBootstrap, LibraryWithoutBothExportsOrNoLibraryEndsWithStatusTwo)
{
    LaunchFolder folder = makeLaunchFolder();
    std::string vmFolder = joinPath(folder.folder, "vm");
    makeFolder(vmFolder);
    copyFile(standinVmWithoutCreate(), joinPath(vmFolder, "no_create" + libraryExtension()));
    copyFile(standinVmWithoutDefaults(), joinPath(vmFolder, "no_defaults" + libraryExtension()));
    writeFile(joinPath(vmFolder, "text" + libraryExtension()), "not a library\n");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"without JNI_CreateJavaVM", joinPath(joinPath("vm", "."), "no_create" + libraryExtension())},
        {"without JNI_GetDefaultJavaVMInitArgs", joinPath(folder.folder, joinPath("vm", "no_defaults" + libraryExtension()))},
        {"built without JNI_CreateJavaVM", standinVmWithoutCreate()},
        {"built without JNI_GetDefaultJavaVMInitArgs", standinVmWithoutDefaults()},
        {"a text file", joinPath("vm", "text" + libraryExtension())},
        {"no such file", joinPath("vm", "missing" + libraryExtension())},
        {"a folder", "vm"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfiguration(folder, configuration(c.path, "-Da", "Main"));
        ProgramRun run = launch(folder, GetParam());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output,
                  currentDirectoryLine(folder) + cannotLoadLibrary(c.path));
    }
}

// A relative library path resolves against the executable's folder, which
// is not the folder the launcher was started from.
TEST_P(VmBootstrap, RelativeLibraryPathIsTakenFromTheExecutablesFolder)
{
    LaunchFolder folder = makeLaunchFolder();
    makeFolder(joinPath(folder.folder, "vm"));
    copyFile(standinVm(), joinPath(joinPath(folder.folder, "vm"), "jvm" + libraryExtension()));
    writeConfiguration(folder, configuration(joinPath("vm", "jvm" + libraryExtension()), "-Da", "Main"));
    ProgramRun run = launch(folder, GetParam());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated({"-Da"}) + mainRan("Main"));
}

// What the stand-in VM is told, and how the launch then ends.
struct Outcome {
    const char* name;
    const char* settingName;
    const char* settingValue;
    int status;
    std::string afterCreation;  // everything printed after the creation report
};

TEST_P(VmBootstrap, EachOutcomeHasItsStatusAndMessage)
{
    const std::string lookUpMain = "GetStaticMethodID [main] [([Ljava/lang/String;)V]\n";
    const Outcome cases[] = {
        {"main runs", "", "", 0, mainRan("app/Main")},
        {"creation refused with -1", "STANDIN_VM_CREATE_RESULT", "-1", 3,
         "refused with -1\n" + cannotCreateJvm()},
        {"creation refused with -6", "STANDIN_VM_CREATE_RESULT", "-6", 3,
         "refused with -6\n" + cannotCreateJvm()},
        // Its low byte is 0: it must not read as success.
        {"creation refused with 256", "STANDIN_VM_CREATE_RESULT", "256", 3,
         "refused with 256\n" + cannotCreateJvm()},
        {"class missing", "STANDIN_VM_LACK", "class", 4,
         "FindClass [app/Main]\n" + callMainFailed()},
        {"main missing", "STANDIN_VM_LACK", "main", 4,
         "FindClass [app/Main]\n" + lookUpMain + callMainFailed()},
    };
    LaunchFolder folder = makeLaunchFolder();
    writeConfiguration(folder, configuration(standinVm(), "-Da -Db", "app.Main"));
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        StandinSetting setting(c.settingName[0] ? c.settingName : "STANDIN_VM_LACK", c.settingValue);
        ProgramRun run = launch(folder, GetParam(), {"-Dc"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output,
                  currentDirectoryLine(folder) + vmCreated({"-Da", "-Db", "-Dc"}) + c.afterCreation);
    }
}

// The stand-in's tables hold only FindClass, GetStaticMethodID,
// CallStaticVoidMethod, ExceptionCheck and DestroyJavaVM: any other call
// crashes the launcher. One call more than the plain launch, the exception
// test, and a VM offering just that still runs the application.
TEST_P(VmBootstrap, VmWithOnlyTheLaunchCallsAndTheExceptionTestLaunches)
{
    LaunchFolder folder = makeLaunchFolder();
    writeConfiguration(folder, configuration(standinVm(), "-Da", "app.Main"));
    ProgramRun run = launch(folder, GetParam(), {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated({"-Da"}) +
                              "FindClass [app/Main]\n"
                              "GetStaticMethodID [main] [([Ljava/lang/String;)V]\n"
                              "CallStaticVoidMethod argument=null\n"
                              "ExceptionCheck\n"
                              "DestroyJavaVM\n");
    EXPECT_EQ(run.output.find("unexpected"), std::string::npos);
}

// The text a failure notice shows is the exception's toString(), kept in a
// buffer of 512 units: a longer one is cut to 511 and its terminator, never
// written past the end (the sanitized build watches the launcher's writes).
TEST_P(VmBootstrap, AnExceptionTextOfAnyLengthIsCutToItsBuffer)
{
    const struct {
        const char* length;
        const char* asked;  // the units the launcher copies
    } cases[] = {
        {"0", nullptr}, {"1", "1"}, {"510", "510"}, {"511", "511"}, {"512", "511"},
        {"513", "511"}, {"4000", "511"},
    };
    LaunchFolder folder = makeLaunchFolder();
    writeConfiguration(folder, configuration(standinVm(), "-Da", "app.Main"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("toString() of ") + c.length + " units");
        StandinSetting setting("STANDIN_VM_THROW", c.length);
        ProgramRun run = launch(folder, GetParam(), {});
        EXPECT_EQ(run.status, 5);
        if (c.asked != nullptr)
            EXPECT_NE(run.output.find(std::string("GetStringRegion start=0 length=") + c.asked + "\n"),
                      std::string::npos)
                << run.output;
        else
            EXPECT_EQ(run.output.find("GetStringRegion"), std::string::npos) << run.output;
        // No Thread class, so no handler: the VM describes the exception.
        EXPECT_NE(run.output.find("Throw\nExceptionDescribe\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("DestroyJavaVM\n" + launcherLine("the application's main ended with an exception")),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("unexpected"), std::string::npos) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, VmBootstrap, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
