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

// An exception that ends main goes to the main thread's uncaught-exception
// handler and the launch ends with status 5, after the other non-daemon
// threads; System.exit keeps its status, a main that returns gives 0.
TEST(RealVmLifetime, HowMainEndsGivesItsStatus)
{
    const std::string threw = launcherLine("the application's main ended with an exception");
    const std::string thrown = "java.lang.IllegalStateException: config file missing";
    struct Case {
        const char* how;
        int status;
        std::string printed;   // after the directory line
        std::string recorded;  // ending.txt
        // The VM's account on the error stream: this VM's default handler
        // prints the stack trace without HotSpot's "Exception in thread" line.
        bool vmDescribes;
        std::string errorOutput = "";  // the whole error stream, where it is the launcher's
    } cases[] = {
        {"throw", 5, threw, "main throws\n", true},
        {"handler", 5, threw, "main throws\nown handler: main's thread " + thrown + "\n", false},
        // A handler that throws: named as the handler's, as HotSpot names it
        // (the error stream is in text mode; this VM's main thread has no name).
        {"handler-throws", 5, threw, "main throws\n", false,
         "\r\nException: java.lang.IllegalStateException thrown from the UncaughtExceptionHandler in "
         "thread \"null\"\r\n"},
        // Written a second after main threw: the launch waits for it.
        {"worker", 5, threw, "main throws\nworker finished\n", true},
        {"exit", 7, "", "<absent>", false},
        {"return", 0, "", "main returned\n", false},
    };
    for (const Case& c : cases) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + " " + c.how);
            ShippedFolder folder = makeShippedFolder();
            writeConfiguration(folder, std::string(baseOptions) + " -Dend.how=" + c.how,
                               "org.example.shipped.Ending");

            ProgramRun run = launchWithErrorOutput(folder, build);

            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.output, currentDirectoryLine(folder) + c.printed);
            EXPECT_EQ(applicationFile(folder, "ending.txt"), c.recorded);
            if (c.vmDescribes) {
                EXPECT_NE(run.errorOutput.find(thrown), std::string::npos) << run.errorOutput;
                EXPECT_NE(run.errorOutput.find("org.example.shipped.Ending.main"), std::string::npos)
                    << run.errorOutput;
            } else {
                EXPECT_EQ(run.errorOutput, c.errorOutput);
            }
        }
    }
}

// main runs on the process's first thread, whose stack is the launcher's
// reserve (make dist STACK_SIZE): the test builds have 64 MiB, the plain
// ones the linker's 2 MiB. This VM checks its own stack use against -Xss
// (128 KiB without it) on that thread too, so a deep recursion needs both;
// with -Xss past the real reserve, its check misfires at main's first calls
// and the StackOverflowError that leaves main ends with status 5, caught or
// not (measured at both widths).
TEST(RealVmLifetime, DeepRecursionInMainNeedsTheLaunchersStackSize)
{
    const std::string ended = "the application's main ended with an exception";
    struct Case {
        const char* what;
        bool deepStack;
        const char* xss;
        const char* mainClass;
        int status;
        const char* recorded;
    } cases[] = {
        {"2 MiB reserve, no -Xss", false, "", "Recursing", 0, "StackOverflowError\n"},
        {"2 MiB reserve, -Xss16m", false, " -Xss16m", "Recursing", 5, "<absent>"},
        {"2 MiB reserve, -Xss64m", false, " -Xss64m", "Recursing", 5, "<absent>"},
        {"64 MiB reserve, no -Xss", true, "", "Recursing", 0, "StackOverflowError\n"},
        {"64 MiB reserve, -Xss16m", true, " -Xss16m", "Recursing", 0, "reached 100000\n"},
        {"64 MiB reserve, -Xss64m", true, " -Xss64m", "Recursing", 0, "reached 100000\n"},
        // The error left to leave main.
        {"2 MiB reserve, no -Xss, uncaught", false, "", "Overflowing", 5, "<absent>"},
        {"2 MiB reserve, -Xss16m, uncaught", false, " -Xss16m", "Overflowing", 5, "<absent>"},
        {"64 MiB reserve, no -Xss, uncaught", true, "", "Overflowing", 5, "<absent>"},
        {"64 MiB reserve, -Xss16m, uncaught", true, " -Xss16m", "Overflowing", 0,
         "reached 100000\n"},
    };
    for (const Case& c : cases) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + " " + c.what);
            ShippedFolder folder = makeShippedFolder();
            if (c.deepStack) {
                copyFile(build == Build::console ? DEEP_CONLAUNCHER : DEEP_GUILAUNCHER,
                         folder.program(build));
            }
            const std::string mainClass = std::string("org.example.shipped.") + c.mainClass;
            writeConfiguration(folder, std::string(baseOptions) + c.xss + " -Ddepth=100000",
                               mainClass);

            ProgramRun run = launchWithErrorOutput(folder, build);

            EXPECT_EQ(run.status, c.status) << run.output << run.errorOutput;
            const std::string record =
                std::string(c.mainClass) == "Recursing" ? "recursing.txt" : "overflowing.txt";
            EXPECT_EQ(applicationFile(folder, record), c.recorded);
            if (c.status == 5) {
                EXPECT_EQ(run.output, currentDirectoryLine(folder) + launcherLine(ended));
                EXPECT_NE(run.errorOutput.find("java.lang.StackOverflowError"), std::string::npos)
                    << run.errorOutput;
            } else {
                EXPECT_EQ(run.output, currentDirectoryLine(folder));
            }

            // The check names the stack main gets, and what -Xss does not change.
            const std::string check = checkProgram();
            ProgramRun report = runCommandLine(
                check, "\"" + check + "\" --no-dry-run \"" + folder.program(build) + "\"",
                folder.folder);
            EXPECT_NE(report.output.find(c.deepStack
                                             ? "reserve in the launcher's header: 64 MiB (67108864 bytes)"
                                             : "reserve in the launcher's header: 2 MiB (2097152 bytes)"),
                      std::string::npos)
                << report.output;
            // -Xss past the 2 MiB reserve gets the verdict, within 64 MiB the
            // note that it gives main no more.
            const std::string asked = std::string(c.xss).substr(c.xss[0] ? 5 : 0);
            const std::string mib = asked.empty() ? "" : asked.substr(0, asked.size() - 1);
            const bool pastReserve =
                !mib.empty() && report.output.find("-Xss asks for " + mib +
                                                   " MiB, more than main's 2 MiB") != std::string::npos;
            const bool within =
                report.output.find("-Xss never gives main more than that") != std::string::npos;
            EXPECT_EQ(pastReserve, c.xss[0] != '\0' && !c.deepStack) << report.output;
            EXPECT_EQ(within, c.xss[0] != '\0' && c.deepStack) << report.output;
            EXPECT_EQ(report.output.find("launchstamp --stack-size SIZE") != std::string::npos, true);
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

// This VM aborts inside JNI_CreateJavaVM when it cannot load its class
// library, by writing through a null pointer, which no handler of its own
// takes: the launcher names the fault and ends with its code, read whole.
// Its own filter stays first for its null checks (the rows of main's
// NullPointerException pass through it).
TEST(RealVmFailures, AFaultNothingHandlesIsNamedAndEndsWithItsCode)
{
    for (Build build : builds) {
        SCOPED_TRACE(buildName(build));
        ShippedFolder folder = makeShippedFolder();
        writeConfiguration(folder, "-Davian.bootstrap=nothere.dll -Djava.class.path=app.jar",
                           "org.example.shipped.Report");

        ProgramRun run = launch(folder, build);

        EXPECT_EQ(static_cast<unsigned>(run.status), 0xC0000005u);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                  launcherLine("The launch faulted: exception 0xC0000005 in jvm.dll"));
    }
}

// With -Xss past main's 2 MiB reserve, though within what this VM still
// starts with, its recursion runs off the real stack instead of throwing
// StackOverflowError: at 32 bits the guard names the fault, in the VM's
// compiled code (no module); 64-bit Wine has no stack left to report it
// on and ends main's thread, which the guard sees instead.
TEST(RealVmFailures, ARecursionPastTheStackReserveIsNamedAndEndsWithItsCode)
{
    const bool wide = sizeof(void*) == 8;
    const std::string expected =
        wide ? "The launch faulted: main's thread ended with no fault reported, as a stack "
               "overflow without room to report it ends it (exception 0xC00000FD)\r\n"
             : "The launch faulted: exception 0xC00000FD at 0x";
    for (Build build : builds) {
        SCOPED_TRACE(buildName(build));
        ShippedFolder folder = makeShippedFolder();
        writeConfiguration(folder,
                           std::string(baseOptions) + (wide ? " -Xss2m" : " -Xss4m") +
                               " -Ddepth=100000",
                           "org.example.shipped.Recursing");

        ProgramRun run = launchWithErrorOutput(folder, build);

        EXPECT_EQ(static_cast<unsigned>(run.status), 0xC00000FDu);
        const std::string directory = currentDirectoryLine(folder);
        EXPECT_EQ(run.output.substr(0, directory.size() + expected.size()), directory + expected);
        if (!wide) {
            EXPECT_EQ(run.output.substr(run.output.size() - 24), ", outside every module\r\n");
        }
        EXPECT_EQ(applicationFile(folder, "recursing.txt"), "<absent>");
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
