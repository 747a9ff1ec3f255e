#include "launch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
constexpr char consoleName[] = "viewer_c.exe";
constexpr char windowedName[] = "viewer.exe";
#else
constexpr char consoleName[] = "viewer_c.bin";
constexpr char windowedName[] = "viewer.bin";
#endif

// Works only while a test is running, since current_test_info() is null otherwise. Parameterised
// names hold slashes, which would read as path separators: BothBuilds/Spine and NamedRow/console
// would give BothBuilds_Spine_NamedRow_console.
std::string testFolderName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
        if (c == '/' || c == '.')
            c = '_';
    }
    return name;
}

const std::string& elsewhere()
{
    static const std::string folder = makeScratchFolder("elsewhere");
    return folder;
}

void setSetting(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    // A null value deletes the variable; an empty one therefore cannot be set, only removed.
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
#else
    if (value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
#endif
}

ProgramRun checked(ProgramRun run)
{
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value; the caller
    // still gets the run to check its status and output.
    EXPECT_EQ(run.errorOutput, "");
    return run;
}

}  // namespace

std::string LaunchFolder::program(Build build) const
{
    return joinPath(folder, build == Build::console ? consoleName : windowedName);
}

// No configuration file is written here, so a test that skips writeConfiguration gets the
// missing-file case.
LaunchFolder makeLaunchFolder(const std::string& suffix)
{
    LaunchFolder launch;
    launch.folder = makeScratchFolder(testFolderName() + suffix);
    launch.configPath = joinPath(launch.folder, "viewer.properties");
    copyFile(buildTreePath(CONLAUNCHER), launch.program(Build::console));
    copyFile(buildTreePath(GUILAUNCHER), launch.program(Build::windowed));
    return launch;
}

// Values go in unescaped: a line feed inside one would start a new line of the file.
std::string configuration(const std::string& jvmPath, const std::string& options,
                          const std::string& mainClass)
{
    return "java_jvmpath=" + jvmPath + "\njava_options=" + options +
           "\njava_mainclass=" + mainClass + "\n";
}

void writeConfiguration(const LaunchFolder& folder, const std::string& bytes)
{
    writeFile(folder.configPath, bytes);
}

ProgramRun launch(const LaunchFolder& folder, Build build, const std::vector<std::string>& arguments)
{
    return checked(runProgram(folder.program(build), arguments, elsewhere()));
}

#ifdef _WIN32
ProgramRun launchCommandLine(const LaunchFolder& folder, Build build, const std::string& commandLine)
{
    return checked(runCommandLine(folder.program(build), commandLine, elsewhere()));
}
#endif

namespace {

// A stand-in of the build, copied once into the scratch tree: the launchers
// take the configured path in the ANSI code page, which holds no name of an
// arbitrary checkout folder, while the scratch tree's names are plain.
std::string placedVm(const std::string& built)
{
    static const std::string folder = makeScratchFolder("standins");
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const std::string path = joinPath(folder, built.substr(built.find_last_of("/\\") + 1));
    copyFile(buildTreePath(built), path);
    return path;
}

}  // namespace

std::string standinVm()
{
    // The static makes the copy happen on the first call only; later calls return the same path.
    static const std::string path = placedVm(STANDIN_VM);
    return path;
}

std::string standinVmWithoutCreate()
{
    static const std::string path = placedVm(STANDIN_VM_NO_CREATE);
    return path;
}

std::string standinVmWithoutDefaults()
{
    static const std::string path = placedVm(STANDIN_VM_NO_DEFAULTS);
    return path;
}

std::string libraryExtension()
{
#ifdef _WIN32
    return ".dll";
#else
    return ".so";
#endif
}

std::string launcherLine(const std::string& text)
{
#ifdef _WIN32
    return text + "\r\n";
#else
    return text + "\n";
#endif
}

std::string currentDirectoryLine(const LaunchFolder& folder)
{
    return launcherLine("Current directory: " + folder.folder);
}

std::string cannotLoadArguments(const LaunchFolder& folder)
{
    return launcherLine("Can not load jvm arguments from " + folder.configPath);
}

std::string cannotLoadLibrary(const std::string& configuredPath)
{
    return launcherLine("Can not load jvm library from: " + configuredPath);
}

std::string cannotCreateJvm()
{
    // The blank before the line end belongs to the message.
    return launcherLine("Can not create jvm ");
}

std::string callMainFailed()
{
    return launcherLine("Call main class failed");
}

std::string vmCreated(const std::vector<std::string>& words)
{
    // The count comes from the same list as the lines, so {"-Da", "-Db"} expects nOptions=2 and
    // two option lines.
    std::string text = "JNI_CreateJavaVM version=0x00010004 nOptions=" +
                       std::to_string(words.size()) + " ignoreUnrecognized=1\n";
    for (const std::string& word : words)
        text += "option [" + word + "]\n";
    return text;
}

std::string mainRan(const std::string& slashedClass)
{
    return "FindClass [" + slashedClass +
           "]\n"
           "GetStaticMethodID [main] [([Ljava/lang/String;)V]\n"
           "CallStaticVoidMethod argument=null\n"
           "ExceptionCheck\n"
           "DestroyJavaVM\n";
}

StandinSetting::StandinSetting(const std::string& name, const std::string& value) : name_(name)
{
    setSetting(name_, value);
}

StandinSetting::~StandinSetting()
{
    // Removes the setting instead of restoring an earlier value, so guards for the same name
    // should not be nested.
    setSetting(name_, "");
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so these words must
// stay free of blanks and hyphens.
std::string buildName(Build build)
{
    return build == Build::console ? "console" : "windowed";
}
