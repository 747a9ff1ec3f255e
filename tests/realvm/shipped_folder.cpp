/*
 * Gives each test its own copy of the shipped application and starts the launchers in it.
 * setTestVm has to run before a folder is made, because filling the folder copies whichever VM
 * path is stored then. The folder makers write no lexicon.properties, so a case calls
 * writeConfiguration between making the folder and launching. Launches start in a separate folder
 * that they share, so nothing is found merely because the working directory happens to be the
 * application's.
 */
#include "shipped_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

std::string g_testVm;

// One folder per case, so that a failing case's folder tells its story.
std::string nextFolderName()
{
    // Counts across the whole process, so two folders made in one case still differ: "Lexicon
    // starts 1", then "Lexicon starts 2".
    static int made = 0;
    // Null while no test is running, so folders can be made only from inside a test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("Lexicon ") + test->name() + " " + std::to_string(++made);
}

const std::string& elsewhere()
{
    static const std::string folder = makeScratchFolder("elsewhere");
    return folder;
}

}  // namespace

const char baseOptions[] = "-Davian.bootstrap=jvm.dll -Djava.class.path=app.jar";

void setTestVm(const std::string& path)
{
    g_testVm = path;
}

const std::string& testVm()
{
    return g_testVm;
}

std::string ShippedFolder::program(Build build) const
{
    return joinPath(folder, build == Build::console ? "lexicon_c.exe" : "lexicon.exe");
}

// longFolder stays empty for a folder from makeShippedFolder, so this suits only those from
// makeShippedFolderNamed.
std::string ShippedFolder::longProgram(Build build) const
{
    return joinPath(longFolder, build == Build::console ? "lexicon_c.exe" : "lexicon.exe");
}

namespace {

void fillShippedFolder(const ShippedFolder& shipped)
{
    copyFile(buildTreePath(GUILAUNCHER), shipped.program(Build::windowed));
    copyFile(buildTreePath(CONLAUNCHER), shipped.program(Build::console));
    copyFile(buildTreePath(BRIDGE_DLL), joinPath(shipped.folder, "pageloom2_win32.dll"));
    copyFile(buildTreePath(APP_JAR), joinPath(shipped.folder, "app.jar"));
    makeFolder(joinPath(shipped.folder, "jre"));
    makeFolder(joinPath(shipped.folder, "jre\\bin"));
    const std::string vm = joinPath(shipped.folder, shippedJvmPath);
    copyFile(buildTreePath(g_testVm), vm);
    // The copy keeps a read-only source's attribute, which would keep the
    // scratch folder from being removed.
    SetFileAttributesA(vm.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

ShippedFolder makeShippedFolder()
{
    ShippedFolder shipped;
    shipped.folder = makeScratchFolder(nextFolderName());
    fillShippedFolder(shipped);
    return shipped;
}

ShippedFolder makeShippedFolderNamed(const std::string& utf8Name)
{
    ShippedFolder shipped;
    // The numbered parent keeps cases apart even when they pass the same utf8Name.
    const std::string parent = makeScratchFolder(nextFolderName());
    shipped.longFolder = joinPath(parent, utf8Name);
    shipped.folder = makeFolderUtf8(parent, utf8Name);
    fillShippedFolder(shipped);
    return shipped;
}

// Values go in unescaped, and baseOptions is not added: the caller puts it into options.
void writeConfiguration(const ShippedFolder& folder, const std::string& options,
                        const std::string& mainClass, const std::string& jvmPath)
{
    writeFile(joinPath(folder.folder, "lexicon.properties"),
              "java_jvmpath=" + jvmPath + "\r\njava_options=" + options +
                  "\r\njava_mainclass=" + mainClass + "\r\n");
}

ProgramRun launchWithErrorOutput(const ShippedFolder& folder, Build build,
                                 const std::string& tail)
{
    const std::string program = folder.program(build);
    // The folder name holds blanks, so without quotes the program name would end at the first one.
    // The tail is appended as it is, leaving its quoting to the case.
    std::string commandLine = "\"" + program + "\"";
    if (!tail.empty())
        commandLine += " " + tail;
    return runCommandLine(program, commandLine, elsewhere());
}

ProgramRun launch(const ShippedFolder& folder, Build build, const std::string& tail)
{
    ProgramRun run = launchWithErrorOutput(folder, build, tail);
    // A non-fatal check, so the caller still gets the run and can compare its output and status.
    EXPECT_EQ(run.errorOutput, "");
    return run;
}

ProgramRun launchByLongName(const ShippedFolder& folder, Build build)
{
    const std::string program = folder.longProgram(build);
    ProgramRun run = runCommandLineUtf8(program, "\"" + program + "\"", elsewhere());
    EXPECT_EQ(run.errorOutput, "");
    return run;
}

std::string launcherLine(const std::string& text)
{
    return text + "\r\n";
}

// For a folder from makeShippedFolderNamed this expects the short form, not longFolder.
std::string currentDirectoryLine(const ShippedFolder& folder)
{
    return launcherLine("Current directory: " + folder.folder);
}

std::string applicationFile(const ShippedFolder& folder, const std::string& name)
{
    const std::string path = joinPath(folder.folder, name);
    // Asked first so that a missing file differs from an empty one, which gives "".
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "<absent>";
    return readFile(path);
}

std::string buildName(Build build)
{
    return build == Build::console ? "console" : "windowed";
}

std::string checkProgram()
{
    return buildTreePath(LAUNCHCHECK);
}
