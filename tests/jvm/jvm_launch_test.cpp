// Both launchers end to end against the build machine's real VM library and
// classes compiled by javac. Each case lays out a launch folder the way it is
// shipped (launcher copies, classes/, the configuration file), starts the
// launcher from another folder and compares what a user would see.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct Launcher {
    const char* name;
    const char* fileName;
    const char* built;
};

// The copies carry an ending so that they share one configuration file:
// app_c.bin and app.bin read app.properties (app_c alone would read
// app_c.properties).
const Launcher launchers[] = {
    {"conlauncher", "app_c.bin", CONLAUNCHER},
    {"guilauncher", "app.bin", GUILAUNCHER},
};

const std::string configName = "app.properties";
const std::string classPath = "-Djava.class.path=classes";

std::string configText(const std::string& jvmPath, const std::string& options,
                       const std::string& mainClass)
{
    return "java_jvmpath=" + jvmPath + "\njava_options=" + options + "\njava_mainclass=" +
           mainClass + "\n";
}

// A fresh launch folder holding both launchers and the compiled fixtures.
std::string makeLaunchFolder(const std::string& name)
{
    std::string folder = makeScratchFolder(name);
    for (const Launcher& launcher : launchers)
        copyFile(launcher.built, joinPath(folder, launcher.fileName));
    std::filesystem::copy(FIXTURE_CLASSES, joinPath(folder, "classes"),
                          std::filesystem::copy_options::recursive);
    return folder;
}

std::string makeLaunchFolder(const std::string& name, const std::string& options,
                             const std::string& mainClass)
{
    std::string folder = makeLaunchFolder(name);
    writeFile(joinPath(folder, configName), configText(JVM_LIBRARY, options, mainClass));
    return folder;
}

// Where the launchers are started from unless a case says otherwise: never
// their own folder, so that nothing works by accident of the start folder.
const std::string& startFolder()
{
    static const std::string folder = makeScratchFolder("start");
    return folder;
}

ProgramRun launch(const Launcher& launcher, const std::string& folder,
                  const std::vector<std::string>& arguments = {},
                  const std::string& from = startFolder())
{
    return runProgram(joinPath(folder, launcher.fileName), arguments, from);
}

std::string directoryLine(const std::string& folder)
{
    return "Current directory: " + folder + "\n";
}

std::string reportOutput(const std::string& folder, const std::string& options,
                         const std::string& p)
{
    return directoryLine(folder) + "main argument: null\nuser.dir: " + folder +
           "\noptions: " + options + "\np: " + p + "\n";
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(RealJvm, ConfiguredOptionsComeFirstAndCommandLineLast)
{
    struct Case {
        const char* what;
        std::string options;
        std::vector<std::string> arguments;
        const char* received;  // the VM's input arguments; the class path is not listed there
        const char* p;
    } cases[] = {
        {"no arguments", classPath, {}, "[]", "null"},
        {"configured only", classPath + " -Dp=file", {}, "[-Dp=file]", "file"},
        {"command line only", classPath, {"-Dp=cli"}, "[-Dp=cli]", "cli"},
        {"command line wins", classPath + " -Dp=file", {"-Dp=cli"}, "[-Dp=file, -Dp=cli]", "cli"},
        {"order kept", "-Dp=file " + classPath + " -Dq=2", {"-Dr=3", "-Dp=cli"},
         "[-Dp=file, -Dq=2, -Dr=3, -Dp=cli]", "cli"},
        {"tabs and runs of blanks", classPath + "\t-Dp=a   -Dq=b\t ", {}, "[-Dp=a, -Dq=b]", "a"},
        // Only accepted because the launcher asks the VM to ignore what it does not know.
        {"unknown options ignored", classPath + " -XX:+NoSuchFlagAtAll", {"-Xnosuchoption"},
         "[-XX:+NoSuchFlagAtAll, -Xnosuchoption]", "null"},
    };
    int row = 0;
    for (const Case& c : cases) {
        std::string folder = makeLaunchFolder("options" + std::to_string(row++), c.options, "Report");
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.what);
            ProgramRun run = launch(launcher, folder, c.arguments);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, reportOutput(folder, c.received, c.p));
            EXPECT_EQ(run.errorOutput, "");
        }
    }
}

TEST(RealJvm, RelativePathsResolveAgainstTheLaunchersFolder)
{
    std::string folder = makeLaunchFolder("relative", classPath, "Report");
    // The VM library itself by a relative path, through a link to the JDK.
    std::string linked = makeLaunchFolder("relativelib");
    std::filesystem::create_directory_symlink(JDK_HOME, joinPath(linked, "jdk"));
    writeFile(joinPath(linked, configName),
              configText("jdk/lib/server/libjvm.so", classPath, "Report"));

    struct Case {
        const char* what;
        std::string folder;
        std::string from;
    } cases[] = {
        {"from another folder", folder, startFolder()},
        {"from the root", folder, "/"},
        {"from below its folder", folder, joinPath(folder, "classes")},
        {"from its own folder", folder, folder},
        {"relative VM library", linked, startFolder()},
    };
    for (const Case& c : cases) {
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.what);
            ProgramRun run = launch(launcher, c.folder, {}, c.from);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, reportOutput(c.folder, "[]", "null"));
            EXPECT_EQ(run.errorOutput, "");
        }
    }
}

TEST(RealJvm, MainClassesThatRun)
{
    struct Case {
        const char* mainClass;
        const char* printed;
    } cases[] = {
        {"pkg.sub.Main", "pkg.sub.Main ran\n"},
        // The worker prints a second after main returned: the process waits for it.
        {"Lingering", "main returned\nworker finished\n"},
    };
    for (const Case& c : cases) {
        std::string folder = makeLaunchFolder("runs", classPath, c.mainClass);
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.mainClass);
            ProgramRun run = launch(launcher, folder);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, directoryLine(folder) + c.printed);
        }
    }
}

// a to z over and over.
std::string letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// An exception that ends main goes to the main thread's uncaught-exception
// handler, as under the java command; the launch then ends with status 5
// once the other non-daemon threads are done. System.exit keeps its status.
TEST(RealJvm, HowMainEndsGivesItsStatus)
{
    const std::string threw = "the application's main ended with an exception\n";
    const std::string exceptionLine =
        "Exception in thread \"main\" java.lang.IllegalStateException: config file missing";
    struct Case {
        const char* how;
        int status;
        std::string printed;    // after the directory line
        std::string errorLine;  // the first line on the error stream
        std::string errorOutput = "";  // the whole error stream, where the VM's text is all
        bool asJava = true;            // that stream the java command's too
    } cases[] = {
        {"throw", 5, "main throws\n" + threw, exceptionLine},
        // The application's own handler, and nothing of the VM's.
        {"handler", 5,
         "main throws\nown handler: main java.lang.IllegalStateException: config file missing\n" +
             threw,
         ""},
        // A handler that throws: the VM's words for it, the java command's too.
        {"handler-throws", 5, "main throws\n" + threw, "",
         "\nException: java.lang.IllegalStateException thrown from the UncaughtExceptionHandler in "
         "thread \"main\"\n"},
        // The thread's name whole, however long and whatever its letters, as
        // the java command prints it.
        {"handler-throws-named", 5, "main throws\n" + threw, "",
         "\nException: java.lang.IllegalStateException thrown from the UncaughtExceptionHandler in "
         "thread \"" + letters(300) + repeated("\xE6\x97\xA5", 300) + "\"\n"},
        // The worker prints a second after main threw: the launch waits for it.
        {"worker", 5, "main throws\nworker finished\n" + threw, exceptionLine},
        {"exit", 7, "", ""},
        {"return", 0, "main returned\n", ""},
    };
    for (const Case& c : cases) {
        std::string name = std::string("ending") + c.how;
        for (char& letter : name)
            letter = letter == ' ' || letter == '=' ? '_' : letter;
        std::string folder = makeLaunchFolder(name, classPath + " -Dend.how=" + c.how, "Ending");
        // What the java command itself does with the same class.
        std::vector<std::string> javaArguments = {"-cp", "classes"};
        std::istringstream words(std::string("-Dend.how=") + c.how);
        for (std::string word; words >> word;)
            javaArguments.push_back(word);
        javaArguments.push_back("Ending");
        ProgramRun java = runProgram(JAVA_PROGRAM, javaArguments, folder);
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.how);
            ProgramRun run = launch(launcher, folder);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.output, directoryLine(folder) + c.printed);
            EXPECT_EQ(firstLine(run.errorOutput), c.errorLine);
            EXPECT_EQ(firstLine(run.errorOutput), firstLine(java.errorOutput));
            if (!c.errorOutput.empty()) {
                EXPECT_EQ(run.errorOutput, c.errorOutput);
                if (c.asJava) {
                    EXPECT_EQ(run.errorOutput, java.errorOutput);
                }
            }
            if (!c.errorLine.empty()) {
                EXPECT_NE(run.errorOutput.find("\tat Ending.main(Ending.java:"), std::string::npos)
                    << run.errorOutput;
            }
        }
        // The java command's own status for an uncaught exception is 1.
        EXPECT_EQ(java.status, c.status == 5 ? 1 : c.status) << c.how;
    }
}

TEST(RealJvm, MainThatCannotBeCalledGivesStatus4)
{
    const char* mainClasses[] = {
        "NoSuchClass",   // not on the class path
        "report",        // names are case-sensitive
        "sub.Main",      // only a part of the package
        "StringMain",    // static void main(String)
        "InstanceMain",  // void main(String[]), not static
        "IntMain",       // static int main(String[])
        "FailingInit",   // the class cannot be initialised
    };
    for (const char* mainClass : mainClasses) {
        std::string folder = makeLaunchFolder("nomain", classPath, mainClass);
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + mainClass);
            ProgramRun run = launch(launcher, folder);
            EXPECT_EQ(run.status, 4);
            EXPECT_EQ(run.output, directoryLine(folder) + "Call main class failed\n");
        }
    }
}

TEST(RealJvm, OptionTheVmRejectsGivesStatus3)
{
    struct Case {
        std::string options;
        std::vector<std::string> arguments;
    } cases[] = {
        {classPath + " -XX:MaxHeapSize=notanumber", {}},
        {classPath, {"-XX:ThreadStackSize=-5"}},
        // This one the VM explains on standard output, before the launcher's line.
        {classPath + " -Xss1k", {}},
    };
    for (const Case& c : cases) {
        std::string folder = makeLaunchFolder("rejected", c.options, "Report");
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.options);
            ProgramRun run = launch(launcher, folder, c.arguments);
            EXPECT_EQ(run.status, 3);
            EXPECT_EQ(run.output.rfind(directoryLine(folder), 0), 0u) << run.output;
            EXPECT_TRUE(endsWith(run.output, "\nCan not create jvm \n")) << run.output;
            EXPECT_EQ(run.output.find("main argument"), std::string::npos);
        }
    }
}

TEST(RealJvm, LibraryThatDoesNotLoadGivesStatus2)
{
    std::string folder = makeLaunchFolder("nolibrary");
    const std::string jvmPaths[] = {
        "nowhere/libjvm.so",
        joinPath(folder, "libjvm.so"),
        "./" + configName,   // a file, but no library
        "./classes  ",       // a folder; the blanks are part of the value
        "libc.so.6",         // a library without the VM's entry points
        "",
    };
    for (const std::string& jvmPath : jvmPaths) {
        writeFile(joinPath(folder, configName), configText(jvmPath, classPath, "Report"));
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": '" + jvmPath + "'");
            ProgramRun run = launch(launcher, folder);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.output,
                      directoryLine(folder) + "Can not load jvm library from: " + jvmPath + "\n");
            EXPECT_EQ(run.errorOutput, "");
        }
    }
}

// The launcher hands main null and its command line to the VM as options: an
// adapter main takes the document from -Dfile and calls the application's own
// main(String[]). A relative path resolves against the launcher's folder, the
// current directory, wherever the launcher was started from. The rows keep to
// relative paths: the checkout's folder may hold blanks, which no argument
// carries on Linux.
TEST(RealJvm, AdapterMainTakesTheDocumentFromAProperty)
{
    std::string folder = makeLaunchFolder("adapter", classPath, "org.example.viewer.Start");
    makeFolder(joinPath(folder, "notes"));
    writeFile(joinPath(folder, "notes/a.txt"), "text\n");
    const std::string document = joinPath(folder, "notes/a.txt");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string printed;
    } cases[] = {
        {"no document", {}, "Viewer.main received 0 arguments\n"},
        {"relative path", {"-Dfile=notes/a.txt"},
         "Viewer.main received 1 arguments\n[notes/a.txt] is " + document + ", a file\n"},
        {"quoted, as a file association writes it", {"-Dfile=\"notes/a.txt\""},
         "Viewer.main received 1 arguments\n[notes/a.txt] is " + document + ", a file\n"},
        {"missing document", {"-Dfile=notes/b.txt"},
         "Viewer.main received 1 arguments\n[notes/b.txt] is " + joinPath(folder, "notes/b.txt") +
             ", not found\n"},
    };
    for (const Case& c : cases) {
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.what);
            ProgramRun run = launch(launcher, folder, c.arguments);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, directoryLine(folder) + c.printed);
            EXPECT_EQ(run.errorOutput, "");
        }
    }
}

// A class path longer than the option text allows (4095 bytes) fits in the
// manifest of a jar that holds nothing else: the VM follows its Class-Path.
TEST(RealJvm, ManifestClassPathCarriesALongClassPath)
{
    const int fillers = 150;
    std::string folder = makeLaunchFolder("manifest");
    makeFolder(joinPath(folder, "lib"));
    makeFolder(joinPath(folder, "empty"));
    auto jar = [&](const std::vector<std::string>& arguments) {
        ProgramRun run = runProgram(JAR_TOOL, arguments, folder);
        ASSERT_EQ(run.status, 0) << run.output << run.errorOutput;
    };
    jar({"--create", "--file", "lib/viewer.jar", "-C", FIXTURE_CLASSES, "org/example/viewer"});
    jar({"--create", "--file", "filler.jar", "-C", FIXTURE_CLASSES, "Report.class"});
    // The application's classes come last, behind every filler jar.
    std::string classPathList;
    std::string manifest = "Class-Path:";
    for (int i = 1; i <= fillers + 1; ++i) {
        std::string entry = i <= fillers
                                ? "lib/dependency-with-a-longer-name-" + std::to_string(i) + ".jar"
                                : "lib/viewer.jar";
        if (i <= fillers)
            copyFile(joinPath(folder, "filler.jar"), joinPath(folder, entry));
        classPathList += (i > 1 ? ":" : "") + entry;
        // A continuation line starts with one blank; the second separates the entries.
        manifest += (i > 1 ? "  " : " ") + entry + "\n";
    }
    ASSERT_GT(classPathList.size(), 4095u);
    writeFile(joinPath(folder, "manifest.txt"), manifest);
    jar({"--create", "--file", "viewer-classpath.jar", "--manifest", "manifest.txt", "-C", "empty",
         "."});

    const std::string configPath = joinPath(folder, configName);
    struct Case {
        const char* what;
        std::string options;
        int status;
        std::string printed;
    } cases[] = {
        {"the list itself", "-Djava.class.path=" + classPathList, 1,
         "Can not load jvm arguments from " + configPath + "\n"},
        {"the list in a manifest", "-Djava.class.path=viewer-classpath.jar", 0,
         "Viewer.main received 0 arguments\n"},
    };
    for (const Case& c : cases) {
        writeFile(configPath, configText(JVM_LIBRARY, c.options, "org.example.viewer.Start"));
        for (const Launcher& launcher : launchers) {
            SCOPED_TRACE(std::string(launcher.name) + ": " + c.what);
            ProgramRun run = launch(launcher, folder);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.output, directoryLine(folder) + c.printed);
            EXPECT_EQ(run.errorOutput, "");
        }
    }
}

// The sample shipped beside the Windows executables must read as intended:
// none of its notes may capture a key.
TEST(RealJvm, SampleConfigurationReadsAsIntended)
{
    const std::string sample = readFile(SAMPLE_CONFIG);
    const std::string jvmLine = "java_jvmpath=jre\\bin\\client\\jvm.dll\n";
    std::string folder = makeLaunchFolder("sample");
    writeFile(joinPath(folder, configName), sample);
    for (const Launcher& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        ProgramRun run = launch(launcher, folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, directoryLine(folder) +
                                  "Can not load jvm library from: jre\\bin\\client\\jvm.dll\n");
    }

    // With this machine's VM in place of the Windows one, the rest of the
    // sample starts its application; here the backslash is a file name byte.
    std::size_t at = sample.find(jvmLine);
    ASSERT_NE(at, std::string::npos);
    std::string adapted = sample;
    adapted.replace(at, jvmLine.size(), std::string("java_jvmpath=") + JVM_LIBRARY + "\n");
    writeFile(joinPath(folder, configName), adapted);
    copyFile(SAMPLE_JAR, joinPath(folder, "lib\\app.jar"));
    for (const Launcher& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        ProgramRun run = launch(launcher, folder);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, directoryLine(folder) +
                                  "org.example.app.Main ran with [-Xmx256m] from lib\\app.jar\n");
        EXPECT_EQ(run.errorOutput, "");
    }
}

}  // namespace
