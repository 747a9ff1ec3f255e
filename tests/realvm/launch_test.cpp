// Both launchers with the real VM: what reaches the VM, where the
// application runs, how long the launcher lives, and its failures. Every
// byte the launcher prints is compared; the application leaves its own
// findings in files of its current directory.
#include <gtest/gtest.h>

#include <string>

#include "shipped_folder.h"

namespace {

const Build builds[] = {Build::console, Build::windowed};

// The application's marker, printed without a line end: it shows the VM's
// standard output is the launcher's, whatever line ends the VM writes.
const std::string reportPrinted = "[report written]";

std::string reportFile(const ShippedFolder& folder, const std::string& properties)
{
    return "main argument: null\nuser.dir: " + folder.folder + "\n" + properties;
}

TEST(RealVmOptions, ConfiguredOptionsInOrderThenTheCommandLine)
{
    // Where an option is given twice, the VM keeps the later one: t.a shows
    // the configured order, t.b the command line coming after it, t.c the
    // command line's own order. Configured quotes stay and protect blanks.
    const std::string configured = std::string(baseOptions) +
                                   " -Dt.a=config1 -Dt.a=config2 -Dt.b=config -Dt.c=config"
                                   " -Dt.title=\"My App\"";
    const std::string shared = "t.a=[config2]\nt.b=[cli]\nt.c=[cli2]\n";
    struct Row {
        Build build;
        const char* tail;
        std::string properties;
    } rows[] = {
        // The C runtime takes the quotes away, so the blank inside separates two options.
        {Build::console, "-Dt.b=cli -Dt.c=cli1 -Dt.c=cli2 -Dt.q=\"x -Dt.r=y\"",
         shared + "t.q=[x]\nt.r=[y]\nt.title=[\"My App\"]\n"},
        // The raw tail: quotes kept, protecting the blank.
        {Build::windowed, "-Dt.b=cli  -Dt.c=cli1\t-Dt.c=cli2 -Dt.q=\"x -Dt.r=y\" -Dt.s=\"x y\"",
         shared + "t.q=[\"x -Dt.r=y\"]\nt.s=[\"x y\"]\nt.title=[\"My App\"]\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(buildName(row.build));
        ShippedFolder folder = makeShippedFolder();
        writeConfiguration(folder, configured, "org.example.shipped.Report");

        ProgramRun run = launch(folder, row.build, row.tail);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + reportPrinted);
        EXPECT_EQ(applicationFile(folder, "report.txt"), reportFile(folder, row.properties));
    }
}

// A file association or a shortcut starts the windowed launcher with
// "<program>" -Dfile="%1": the quotes keep the document's blanks in one
// option and reach the application with it. One flag serves apostrophes and
// double quotes, so an apostrophe inside the quotes ends the protection. The
// console build's C runtime removes the quotes before the launcher sees them,
// unless each is escaped with a backslash.
TEST(RealVmOptions, FileAssociationHandsTheDocumentOver)
{
    const char* documents[] = {"a.txt", "My Docs\\a.txt", "Bob's\\a.txt", "Bob's Docs\\a.txt"};
    struct Row {
        Build build;
        std::string tail;
        std::string recorded;
    } rows[] = {
        {Build::windowed, "-Dfile=\"My Docs\\a.txt\"",
         "file=[\"My Docs\\a.txt\"]\nread: My Docs\\a.txt\n"},
        {Build::windowed, "-Dfile=\"Bob's\\a.txt\"", "file=[\"Bob's\\a.txt\"]\nread: Bob's\\a.txt\n"},
        {Build::windowed, "-Dfile=a.txt", "file=[a.txt]\nread: a.txt\n"},
        // The apostrophe closes the protection the double quote opened: the
        // blank behind it separates two options.
        {Build::windowed, "-Dfile=\"Bob's Docs\\a.txt\"",
         "file=[\"Bob's]\nnot found: \"Bob's\n"},
        {Build::windowed, "-Dfile='Bob's Docs\\a.txt'", "file=['Bob's]\nnot found: 'Bob's\n"},
        {Build::console, "-Dfile=\"My Docs\\a.txt\"", "file=[My]\nnot found: My\n"},
        // Escaped, the quotes pass the C runtime and protect the blank in the option text.
        {Build::console, "-Dfile=\\\"My Docs\\a.txt\\\"",
         "file=[\"My Docs\\a.txt\"]\nread: My Docs\\a.txt\n"},
        {Build::console, "-Dfile=a.txt", "file=[a.txt]\nread: a.txt\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(buildName(row.build) + " " + row.tail);
        ShippedFolder folder = makeShippedFolder();
        for (const char* document : documents) {
            std::string name = document;
            std::size_t slash = name.rfind('\\');
            if (slash != std::string::npos)
                makeFolder(joinPath(folder.folder, name.substr(0, slash)));
            writeFile(joinPath(folder.folder, name), name);
        }
        writeConfiguration(folder, baseOptions, "org.example.shipped.Opening");

        ProgramRun run = launch(folder, row.build, row.tail);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder));
        EXPECT_EQ(applicationFile(folder, "opening.txt"), row.recorded);
    }
}

TEST(RealVmLifetime, LauncherWaitsForTheLastNonDaemonThreadThenExitsWithZero)
{
    for (Build build : builds) {
        SCOPED_TRACE(buildName(build));
        ShippedFolder folder = makeShippedFolder();
        writeConfiguration(folder, baseOptions, "org.example.shipped.Lingering");

        ProgramRun run = launch(folder, build);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder));
        // Written a second after main returned, before the process ended;
        // the daemon thread did not keep it alive to write its line.
        EXPECT_EQ(applicationFile(folder, "lingering.txt"), "main returned\nworker finished\n");
    }
}

TEST(RealVmLifetime, SystemExitEndsTheLauncherWithItsStatus)
{
    for (int status : {7, 300}) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + " System.exit(" + std::to_string(status) + ")");
            ShippedFolder folder = makeShippedFolder();
            writeConfiguration(folder, baseOptions, "org.example.shipped.Exiting");

            ProgramRun run = launch(folder, build, "-Dexit.status=" + std::to_string(status));

            EXPECT_EQ(run.status, status);
            EXPECT_EQ(run.output, currentDirectoryLine(folder));
            EXPECT_EQ(applicationFile(folder, "exiting.txt"), "<absent>");
        }
    }
}

TEST(RealVmFailures, JvmPathWithoutAVmGivesStatus2)
{
    const char* jvmPaths[] = {
        "pageloom2_win32.dll",  // a DLL that loads, without the VM's exports
        "jre\\bin\\client\\jvm.dll",  // no such file
    };
    for (const char* jvmPath : jvmPaths) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + " " + jvmPath);
            ShippedFolder folder = makeShippedFolder();
            writeConfiguration(folder, baseOptions, "org.example.shipped.Report", jvmPath);

            ProgramRun run = launch(folder, build);

            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                      launcherLine(std::string("Can not load jvm library from: ") +
                                                   jvmPath));
        }
    }
}

TEST(RealVmFailures, MainClassThatCannotBeCalledGivesStatus4)
{
    const char* mainClasses[] = {
        "org.example.shipped.Missing",  // not in the jar
        "org.example.shipped.NoMain",   // only main(String)
    };
    for (const char* mainClass : mainClasses) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + " " + mainClass);
            ShippedFolder folder = makeShippedFolder();
            writeConfiguration(folder, baseOptions, mainClass);

            ProgramRun run = launch(folder, build);

            EXPECT_EQ(run.status, 4);
            EXPECT_EQ(run.output, currentDirectoryLine(folder) + launcherLine("Call main class failed"));
            EXPECT_EQ(applicationFile(folder, "nomain.txt"), "<absent>");
        }
    }
}

}  // namespace
