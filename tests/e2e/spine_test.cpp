// The launch up to the VM: the current-directory line that every start
// prints, and every way the configuration can be unusable (status 1), for
// both builds.
#include <gtest/gtest.h>

#include "launch_folder.h"

namespace {

class Spine : public ::testing::TestWithParam<Build> {};

TEST_P(Spine, NamesTheExecutablesFolderWhereverItWasStartedFrom)
{
    LaunchFolder folder = makeLaunchFolder();
    writeConfiguration(folder, configuration(standinVm(), "-Da", "Main"));
    std::string expected = currentDirectoryLine(folder) + vmCreated({"-Da"}) + mainRan("Main");

    std::string other = makeScratchFolder("started_here");
    for (const std::string& start : {other, folder.folder}) {
        SCOPED_TRACE(start);
        ProgramRun run = runProgram(folder.program(GetParam()), {}, start);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, expected);
        EXPECT_EQ(run.errorOutput, "");
    }
}

// Which configuration file each name of the executable reads, in a folder
// whose name holds a full stop. Windows cuts at the last full stop of the
// whole path, Linux only within the file name.
struct NamedCopy {
    const char* folder;      // inside the row's own scratch folder
    const char* program;     // the launcher's copy in that folder
    const char* configName;  // the configuration file it reads
    bool besideFolder;       // which lies beside the folder, not in it
};

TEST_P(Spine, ConfigurationFileIsNamedAfterTheExecutable)
{
    const NamedCopy rows[] = {
#ifdef _WIN32
        {"my.tools", "viewer.exe", "viewer.properties", false},
        {"my.tools", "viewer_c.exe", "viewer.properties", false},
        {"my.tools", "viewer", "my.properties", true},
        {"my.tools", "viewer_c", "my.properties", true},
#else
        {"my.app", "viewer", "viewer.properties", false},
        {"my.app", "viewer_c", "viewer_c.properties", false},
        {"my.app", "viewer_c.bin", "viewer.properties", false},
        {"my.app", "viewer.old.bin", "viewer.old.properties", false},
        {".local", ".viewer", ".viewer.properties", false},
#endif
    };
    const LaunchFolder built = makeLaunchFolder();
    const std::string start = makeScratchFolder("started_here");
    int index = 0;
    for (const NamedCopy& r : rows) {
        SCOPED_TRACE(std::string(r.folder) + " " + r.program);
        std::string parent = makeScratchFolder("named_" + buildName(GetParam()) + std::to_string(++index));
        std::string folder = joinPath(parent, r.folder);
        makeFolder(folder);
        std::string program = joinPath(folder, r.program);
        copyFile(built.program(GetParam()), program);
        std::string configPath = joinPath(r.besideFolder ? parent : folder, r.configName);
        writeFile(configPath, configuration(standinVm(), "-Drow", "Main"));

        ProgramRun run = runProgram(program, {}, start);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, launcherLine("Current directory: " + folder) + vmCreated({"-Drow"}) +
                                  mainRan("Main"));
        EXPECT_EQ(run.errorOutput, "");
    }
}

// What lies where the configuration file should be; none of it is usable.
struct UnusableFile {
    const char* name;
    bool asFolder;
    std::string bytes;
};

TEST_P(Spine, UnusableConfigurationEndsWithStatusOne)
{
    const std::string vm = standinVm();
    const UnusableFile cases[] = {
        {"missing", false, ""},
        {"empty", false, "\n"},
        {"folder in its place", true, ""},
        {"without java_options", false, "java_jvmpath=" + vm + "\njava_mainclass=Main\n"},
        {"without java_jvmpath", false, "java_options=-Da\njava_mainclass=Main\n"},
        {"without java_mainclass", false, "java_jvmpath=" + vm + "\njava_options=-Da\n"},
        {"keys in capitals", false, "JAVA_JVMPATH=" + vm + "\nJAVA_OPTIONS=\nJAVA_MAINCLASS=Main\n"},
        {"keys behind Ctrl-Z", false, "java_jvmpath=" + vm + "\x1Ajava_options=\njava_mainclass=M\n"},
        {"jvm path of 1024 bytes", false, configuration(std::string(1024, 'p'), "", "Main")},
        {"options of 4096 bytes", false, configuration(vm, std::string(4096, 'o'), "Main")},
        {"main class of 1024 bytes", false, configuration(vm, "", std::string(1024, 'M'))},
    };
    for (const UnusableFile& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFolder folder = makeLaunchFolder();
        if (c.asFolder)
            makeFolder(folder.configPath);
        else if (c.name != std::string("missing"))
            writeConfiguration(folder, c.bytes);
        // Arguments are never appended to a configuration that did not load.
        ProgramRun run = launch(folder, GetParam(), {"-Darg"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + cannotLoadArguments(folder));
    }
}

// Values one byte short of too long are taken whole.
TEST_P(Spine, ValuesThatJustFitAreTakenWhole)
{
    LaunchFolder folder = makeLaunchFolder();

    std::string longPath = "no-such-vm-" + std::string(1023 - 11, 'p');
    writeConfiguration(folder, configuration(longPath, "", "Main"));
    ProgramRun run = launch(folder, GetParam());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output,
              currentDirectoryLine(folder) + cannotLoadLibrary(longPath));

    std::string longOptions = "-Dk=" + std::string(4095 - 4, 'o');
    std::string longClass(1023, 'M');
    writeConfiguration(folder, configuration(standinVm(), longOptions, longClass));
    run = launch(folder, GetParam());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              currentDirectoryLine(folder) + vmCreated({longOptions}) + mainRan(longClass));
}

// The option text holds 4095 bytes: the configured value, then a blank and
// each argument.
struct AppendedLength {
    const char* name;
    std::size_t configured;
    std::vector<std::size_t> arguments;
    bool fits;
};

TEST_P(Spine, ArgumentsThatPushTheOptionTextPast4095BytesEndWithStatusOne)
{
    const AppendedLength cases[] = {
        {"one argument reaching 4095", 2000, {2094}, true},
        {"one argument reaching 4096", 2000, {2095}, false},
        {"third argument reaching 4095", 3000, {300, 300, 492}, true},
        {"third argument reaching 4096", 3000, {300, 300, 493}, false},
        {"full configured value and any argument", 4095, {1}, false},
    };
    LaunchFolder folder = makeLaunchFolder();
    for (const AppendedLength& c : cases) {
        SCOPED_TRACE(c.name);
        std::string configured(c.configured, 'c');
        std::vector<std::string> arguments;
        std::vector<std::string> words = {configured};
        for (std::size_t length : c.arguments) {
            arguments.push_back(std::string(length, 'a'));
            words.push_back(arguments.back());
        }
        writeConfiguration(folder, configuration(standinVm(), configured, "Main"));
        ProgramRun run = launch(folder, GetParam(), arguments);
        EXPECT_EQ(run.status, c.fits ? 0 : 1);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                  (c.fits ? vmCreated(words) + mainRan("Main")
                                          : cannotLoadArguments(folder)));
    }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, Spine, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
