// The application's class-data archive, made by launchcheck --make-archive
// and judged by the check, each beside the launcher's real start:
//   - made from a folder with a blank and letters beyond ASCII, the check
//     run from another folder; the launcher then maps it, the check saying
//     it serves only the runtime's classes there;
//   - folder names (plain, blank, beyond ASCII, the letters a jar's URL
//     escapes and those it keeps, a second jar in such a folder): the
//     verdict beside where the launcher's start loads its main class from;
//   - refused, in one line and with no file left: a runtime without the
//     default archive, a folder of classes on the class path (also through
//     a jar's manifest), no archive named;
//   - the verdict on a fresh, missing, touched-jar, other-build and
//     other-heap archive under -Xshare:auto and -Xshare:on: the check's
//     status is the launcher's, its warning or refusal quotes the VM, and
//     the launcher maps the archive exactly when the check says it is used;
//   - where the launcher's start takes the application's classes from (its
//     class-loading log) beside the verdict: a folder renamed after the
//     archive was made, a manifest's absolute Class-Path entry, a jar rebuilt
//     to the same size and time (the old class runs), BASE:TOP, an archive
//     on another file system, a missing archive taking the runtime's own;
//   - training starts that end otherwise: Ctrl-C, SIGTERM and SIGKILL to
//     the check, and a main that ends with System.exit(3).
// With the Windows test VM, which has no class-data sharing: the check says
// so, and no archive is made (the training start runs main, the VM writes
// nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#endif

namespace {

#ifdef _WIN32
const char* const launcherName = "viewer.exe";
#else
const char* const launcherName = "viewer";
#endif

std::string lastLine(const std::string& output)
{
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}


bool exists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

struct Layout {
    std::string folder;
    std::string launcher;
    std::string elsewhere;  // the current folder of every run
};

// HotSpot 17.0.15 maps an archive made in a folder whose path holds a blank
// or a letter beyond ASCII, but takes the application's classes from their
// jars there, and does not notice a touched jar: the verdict rows use a
// plain folder, FolderNamesBesideTheLaunchersStart the others.
Layout layOut(const std::string& name, const std::string& vm, const std::string& options,
              const std::string& folderName = "my app \xC3\x9C" "ber \xE6\x97\xA5\xE6\x9C\xAC")
{
    Layout l;
    std::string scratch = makeScratchFolder(name);
#ifdef _WIN32
    l.folder = joinPath(scratch, folderName);
    makeFolder(l.folder);
    makeFolder(joinPath(l.folder, "jre"));
    makeFolder(joinPath(l.folder, "jre\\bin"));
    copyFile(vm, joinPath(l.folder, "jre\\bin\\jvm.dll"));
    makeFolder(joinPath(l.folder, "lib"));
    copyFile(buildTreePath(PROBE_JAR), joinPath(l.folder, "lib\\probe.jar"));
#else
    l.folder = joinPath(scratch, folderName);
    makeFolder(l.folder);
    makeFolder(joinPath(l.folder, "lib"));
    copyFile(PROBE_JAR, joinPath(l.folder, "lib/probe.jar"));
#endif
    l.launcher = joinPath(l.folder, launcherName);
    copyFile(buildTreePath(CONLAUNCHER), l.launcher);
#ifndef _WIN32
    chmod(l.launcher.c_str(), 0755);
#endif
#ifdef _WIN32
    // The copy beside the launcher: the build tree's own path may hold
    // letters the ANSI code page lacks.
    const std::string configured = "jre\\bin\\jvm.dll";
#else
    const std::string& configured = vm;
#endif
    writeFile(joinPath(l.folder, "viewer.properties"),
              "java_jvmpath=" + configured + "\njava_options=" + options +
                  "\njava_mainclass=ArchiveProbe\n");
    l.elsewhere = joinPath(scratch, "elsewhere");
    makeFolder(l.elsewhere);
    return l;
}

ProgramRun makeArchive(const Layout& l)
{
    return runProgram(buildTreePath(LAUNCHCHECK), {"--make-archive", l.launcher}, l.elsewhere);
}

ProgramRun check(const Layout& l)
{
    return runProgram(buildTreePath(LAUNCHCHECK), {l.launcher}, l.elsewhere);
}

ProgramRun launch(const Layout& l)
{
    return runProgram(l.launcher, {}, l.elsewhere);
}

#ifndef _WIN32
int lineCount(const std::string& output)
{
    int lines = 0;
    for (char c : output)
        lines += c == '\n';
    return lines;
}

// No temporary file of the training start stays behind.
void expectNoPart(const std::string& folder)
{
    ProgramRun listing = runProgram("/bin/ls", {"-A", folder}, folder);
    EXPECT_EQ(listing.output.find(".part"), std::string::npos) << listing.output;
}

const std::string jsa = "app.jsa";

std::string options(const std::string& share, const std::string& extra = "")
{
    return "-XX:SharedArchiveFile=" + jsa + (share.empty() ? "" : " -Xshare:" + share) +
           (extra.empty() ? "" : " " + extra) + " -Djava.class.path=lib/probe.jar";
}

void makeFresh(const Layout& l)
{
    ProgramRun made = makeArchive(l);
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_TRUE(exists(joinPath(l.folder, jsa)));
}

void writeOptions(const Layout& l, const std::string& optionText)
{
    writeFile(joinPath(l.folder, "viewer.properties"),
              "java_jvmpath=" + std::string(OWN_VM) + "\njava_options=" + optionText +
                  "\njava_mainclass=ArchiveProbe\n");
}

// The class-loading log of the launcher's real start with these options:
// where the class came from ("(not loaded)" when it was not).
std::string classSource(const Layout& l, const std::string& optionText, const std::string& name)
{
    writeOptions(l, "-Xlog:class+load " + optionText);
    ProgramRun launched = launch(l);
    EXPECT_EQ(launched.status, 0) << launched.output;
    const std::string mark = " " + name + " source: ";
    std::size_t at = launched.output.find(mark);
    if (at == std::string::npos)
        return "(not loaded)";
    at += mark.size();
    return launched.output.substr(at, launched.output.find('\n', at) - at);
}

// The processes whose command line holds text (the training start's VM).
int processesHolding(const std::string& text)
{
    int found = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return -1;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::string folder = std::string("/proc/") + entry->d_name;
        std::string stat = readFile(folder + "/stat");
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z')
            continue;
        std::string command = readFile(folder + "/cmdline");
        for (char& c : command)
            c = c == '\0' ? ' ' : c;
        found += command.find(text) != std::string::npos ? 1 : 0;
    }
    closedir(proc);
    return found;
}

// launchcheck --make-archive started as a terminal starts a command: the
// leader of its own process group, its output to a file.
pid_t startMaking(const Layout& l, const std::string& outputPath)
{
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nothing = open("/dev/null", O_RDONLY);
        if (output < 0 || nothing < 0 || chdir(l.elsewhere.c_str()) != 0)
            _exit(127);
        dup2(nothing, 0);
        dup2(output, 1);
        dup2(output, 2);
        std::string program = LAUNCHCHECK;
        execl(program.c_str(), program.c_str(), "--make-archive", l.launcher.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

// Waits for text in the file, at most about a minute (a bound, not a measure).
bool waitForText(const std::string& path, const std::string& text)
{
    for (int i = 0; i < 600; ++i) {
        if (readFile(path).find(text) != std::string::npos)
            return true;
        usleep(100000);
    }
    return false;
}

// Waits until no process holds text, at most about ten seconds.
int processesLeft(const std::string& text)
{
    int left = processesHolding(text);
    for (int i = 0; i < 100 && left > 0; ++i) {
        usleep(100000);
        left = processesHolding(text);
    }
    return left;
}
#endif

}  // namespace

#ifndef _WIN32
TEST(ClassDataArchive, MadeFromAFolderWithABlankAndLettersAndUsedFromAnother)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_made", OWN_VM, options(""));
    ProgramRun made = makeArchive(l);
    EXPECT_EQ(made.status, 0) << made.output;
    // The training start ran main: its line, then what was made.
    EXPECT_NE(made.output.find("application archive mapped: no"), std::string::npos) << made.output;
    EXPECT_EQ(lastLine(made.output).rfind("made app.jsa in " + l.folder + ": ", 0), 0u)
        << made.output;
    EXPECT_TRUE(exists(joinPath(l.folder, jsa)));
    expectNoPart(l.folder);

    ProgramRun checked = check(l);
    EXPECT_EQ(checked.status, 0) << checked.output;
    // Mapped, but the folder's blank keeps the application's classes out
    // (the rows of FolderNamesBesideTheLaunchersStart).
    EXPECT_NE(checked.output.find("used: in part: the VM maps it for the runtime's classes"),
              std::string::npos)
        << checked.output;
    ProgramRun launched = launch(l);
    EXPECT_EQ(launched.status, 0);
    EXPECT_NE(launched.output.find("application archive mapped: yes"), std::string::npos)
        << launched.output;

    // Made again over the old one, which a reader sees whole until then.
    ProgramRun again = makeArchive(l);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(launch(l).output.find("application archive mapped: yes"), std::string::npos);
    expectNoPart(l.folder);
}

TEST(ClassDataArchive, RefusedInOneLineWithNothingWritten)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        std::string vm;
        std::string options;
        void (*lay)(const Layout&);
        std::string line;
    };
    const std::string runtime = std::string(RUNTIME_WITHOUT_ARCHIVE) + "/lib/server/libjvm.so";
    const Case cases[] = {
        {"no_default_archive", runtime, options(""), nullptr,
         "no archive made: the runtime has no default class-data archive, which the "
         "application's archive builds on (the VM: DynamicDumpSharedSpaces is unsupported when "
         "base CDS archive is not loaded); make the runtime with jlink --generate-cds-archive"},
        {"folder_on_the_class_path", OWN_VM,
         "-XX:SharedArchiveFile=app.jsa -Djava.class.path=classes:lib/probe.jar",
         [](const Layout& l) {
             makeFolder(joinPath(l.folder, "classes"));
             copyFile(PROBE_CLASS, joinPath(l.folder, "classes/ArchiveProbe.class"));
         },
         "no archive made: the class path holds the folder classes, whose classes HotSpot does "
         "not archive (it ends with status 1 and writes nothing): put them in a jar"},
        {"folder_through_a_manifest", OWN_VM,
         "-XX:SharedArchiveFile=app.jsa -Djava.class.path=lib/probe.jar:lib/app.jar",
         [](const Layout& l) {
             makeFolder(joinPath(l.folder, "classes"));
             copyFile(PROBE_CLASS, joinPath(l.folder, "classes/ArchiveProbe.class"));
             ProgramRun jar = runProgram(
                 "/bin/sh",
                 {"-c", "printf 'Class-Path: ../classes/\\n' > m.txt && jar --create --file "
                        "lib/app.jar --manifest m.txt && rm m.txt"},
                 l.folder);
             ASSERT_EQ(jar.status, 0) << jar.output << jar.errorOutput;
         },
         "no archive made: the class path holds the folder lib/../classes/ (from the Class-Path "
         "of lib/app.jar), whose classes HotSpot does not archive (it ends with status 1 and "
         "writes nothing): put them in a jar"},
        {"share_off", OWN_VM, options("off"), nullptr,
         "no archive made: the options hold -Xshare:off, under which the VM neither uses an "
         "archive nor makes one: leave it out"},
        {"shared_spaces_off", OWN_VM, options("", "-XX:-UseSharedSpaces"), nullptr,
         "no archive made: the options hold -XX:-UseSharedSpaces, under which the VM neither "
         "uses an archive nor makes one: leave it out"},
        {"shared_spaces_off_last", OWN_VM,
         options("", "-XX:+UseSharedSpaces -XX:-UseSharedSpaces"), nullptr,
         "no archive made: the options hold -XX:-UseSharedSpaces, under which the VM neither "
         "uses an archive nor makes one: leave it out"},
        {"no_archive_named", OWN_VM, "-Djava.class.path=lib/probe.jar", nullptr,
         "no archive made: the options name no -XX:SharedArchiveFile=: add one to java_options "
         "(-XX:SharedArchiveFile=app.jsa, relative to the launcher's folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = layOut(std::string("archive_refused_") + c.name, c.vm, c.options);
        if (c.lay != nullptr)
            c.lay(l);
        ProgramRun made = makeArchive(l);
        EXPECT_EQ(made.status, 1) << made.output;
        EXPECT_EQ(made.output, c.line + "\n");
        EXPECT_EQ(lineCount(made.output), 1);
        EXPECT_FALSE(exists(joinPath(l.folder, jsa)));
        expectNoPart(l.folder);
    }
}

// Sharing turned off and on again, the last winning as in the VM: made.
TEST(ClassDataArchive, MadeWithSharingTurnedOnAgain)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_sharing_on_again", OWN_VM,
                      options("", "-XX:-UseSharedSpaces -XX:+UseSharedSpaces"));
    ProgramRun made = makeArchive(l);
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_TRUE(exists(joinPath(l.folder, jsa)));
    expectNoPart(l.folder);
}

// Each archive under both modes, beside the launcher's real start.
TEST(ClassDataArchive, VerdictBesideTheLaunchersStart)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        std::string extra;  // more options
        void (*spoil)(const Layout&);
        std::string reason;  // the VM's words; empty when the archive is used
    };
    const Case cases[] = {
        {"fresh", "", nullptr, ""},
        {"missing", "", [](const Layout& l) { std::remove(joinPath(l.folder, jsa).c_str()); },
         "Specified shared archive not found (app.jsa)."},
        {"touched_jar", "",
         [](const Layout& l) {
             std::string jar = joinPath(l.folder, "lib/probe.jar");
             struct stat info;
             ASSERT_EQ(stat(jar.c_str(), &info), 0);
             utimbuf times = {info.st_atime, info.st_mtime + 60};
             ASSERT_EQ(utime(jar.c_str(), &times), 0);
         },
         "A jar file is not the one used while building the shared archive file: lib/probe.jar"},
        {"other_build", "",
         [](const Layout& l) {
             std::string path = joinPath(l.folder, jsa);
             std::string bytes = readFile(path);
             // The VM's build string in the header, "17.0.15+6-..." here.
             std::size_t at = bytes.find("OpenJDK 64-Bit Server VM (");
             ASSERT_NE(at, std::string::npos);
             at += 26;
             bytes[at] = bytes[at] == '9' ? '8' : '9';
             std::remove(path.c_str());
             writeFile(path, bytes);
         },
         "The shared archive file was created by a different version or build of HotSpot"},
        {"other_heap", "-Xmx40g", nullptr,
         "The saved state of UseCompressedOops and UseCompressedClassPointers is different from "
         "runtime, CDS will be disabled."},
    };
    for (const Case& c : cases) {
        for (const std::string share : {"auto", "on"}) {
            SCOPED_TRACE(std::string(c.name) + " -Xshare:" + share);
            Layout l = layOut(std::string("archive_verdict_") + c.name + "_" + share, OWN_VM,
                              options("", ""), "app");
            makeFresh(l);
            writeFile(joinPath(l.folder, "viewer.properties"),
                      "java_jvmpath=" + std::string(OWN_VM) +
                          "\njava_options=" + options(share, c.extra) +
                          "\njava_mainclass=ArchiveProbe\n");
            if (c.spoil != nullptr)
                c.spoil(l);
            ProgramRun checked = check(l);
            ProgramRun launched = launch(l);
            const std::string last = lastLine(checked.output);
            EXPECT_EQ(checked.status, launched.status) << checked.output << launched.output;
            if (c.reason.empty()) {
                EXPECT_EQ(launched.status, 0);
                EXPECT_NE(checked.output.find("used: yes"), std::string::npos) << checked.output;
                EXPECT_EQ(last.find("warning"), std::string::npos) << last;
                EXPECT_NE(launched.output.find("application archive mapped: yes"),
                          std::string::npos);
            } else if (share == "auto") {
                EXPECT_EQ(launched.status, 0);
                EXPECT_NE(last.find("1 warning: class-data archive app.jsa will not be used: " +
                                    c.reason),
                          std::string::npos)
                    << checked.output;
                EXPECT_NE(checked.output.find("the VM says, started again with -Xshare:on: " +
                                              c.reason),
                          std::string::npos);
                EXPECT_NE(launched.output.find("application archive mapped: no"),
                          std::string::npos);
            } else {
                // The VM ends the launcher's process: status 1, its last line.
                EXPECT_EQ(launched.status, 1);
                // HotSpot writes its reason on the error stream, its last
                // lines on standard output; the check reads both as one.
                EXPECT_EQ(last, "status 1: the VM refuses its class-data archive app.jsa: " +
                                    c.reason + ", the launcher prints: Unable to use shared archive.")
                    << checked.output;
                EXPECT_NE(launched.errorOutput.find(c.reason), std::string::npos)
                    << launched.errorOutput;
                EXPECT_EQ(lastLine(launched.output), "Unable to use shared archive.");
                EXPECT_EQ(launched.output.find("application archive mapped"), std::string::npos);
            }
        }
    }
}

// The class-loading log of the launcher's real start: where the main class
// came from.
std::string mainClassSource(const Layout& l, const std::string& classPath)
{
    writeFile(joinPath(l.folder, "viewer.properties"),
              "java_jvmpath=" + std::string(OWN_VM) + "\njava_options=-XX:SharedArchiveFile=" + jsa +
                  " -Xlog:class+load -Djava.class.path=" + classPath +
                  "\njava_mainclass=ArchiveProbe\n");
    ProgramRun launched = launch(l);
    EXPECT_EQ(launched.status, 0) << launched.output;
    std::size_t at = launched.output.find(" ArchiveProbe source: ");
    if (at == std::string::npos)
        return "(not loaded)";
    std::size_t end = launched.output.find('\n', at);
    return launched.output.substr(at + 22, end == std::string::npos ? std::string::npos : end - at - 22);
}

// Folder names beside the launcher's real start: HotSpot 17 keeps the
// classes of a class path entry out of the archive's lookup when the
// entry's real path holds a letter the system class loader escapes in its
// URL; the check and --make-archive say so exactly when the launcher's
// start then loads its main class from the jar.
TEST(ClassDataArchive, FolderNamesBesideTheLaunchersStart)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        std::string folder;
        std::string letter;  // in the verdict; empty when the archive serves all
        bool secondEntry;    // a second jar, in a folder named "x#y"
    };
    const Case cases[] = {
        {"plain", "app", "", false},
        {"blank", "blank only", "a blank", false},
        {"beyond_ascii", "\xC3\x9C" "ber \xE6\x97\xA5", "a letter beyond ASCII", false},
        {"percent", "pct%41", "'%'", false},
        {"hash", "hash#x", "'#'", false},
        {"bracket", "brk[x]", "'['", false},
        {"semicolon", "semi;x", "';'", false},
        {"equals", "eq=x", "'='", false},
        {"plus", "plus+x", "", false},
        {"kept_marks", "t~@(x),!$&'*", "", false},
        {"second_entry_with_hash", "app", "'#'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = layOut(std::string("archive_folder_") + c.name, OWN_VM, options(""), c.folder);
        std::string classPath = "lib/probe.jar";
        std::string second;
        if (c.secondEntry) {
            std::string folder = joinPath(l.elsewhere, "x#y");
            makeFolder(folder);
            second = joinPath(folder, "other.jar");
            copyFile(EXTRA_JAR, second);
            classPath += ":" + second;
        }
        writeFile(joinPath(l.folder, "viewer.properties"),
                  "java_jvmpath=" + std::string(OWN_VM) + "\njava_options=-XX:SharedArchiveFile=" +
                      jsa + " -Djava.class.path=" + classPath + "\njava_mainclass=ArchiveProbe\n");
        ProgramRun made = makeArchive(l);
        ASSERT_EQ(made.status, 0) << made.output;
        ProgramRun checked = check(l);
        EXPECT_EQ(checked.status, 0) << checked.output;
        const std::string last = lastLine(checked.output);
        const std::string source = mainClassSource(l, classPath);
        const bool mainFromArchive = source == "shared objects file (top)";
        if (c.letter.empty()) {
            EXPECT_TRUE(mainFromArchive) << source;
            EXPECT_NE(checked.output.find("used: yes: the VM mapped it as it started"),
                      std::string::npos)
                << checked.output;
            EXPECT_EQ(last.find("warning"), std::string::npos) << last;
            EXPECT_NE(lastLine(made.output).find("the classes this start loaded; "),
                      std::string::npos)
                << made.output;
            continue;
        }
        const std::string whose =
            c.secondEntry ? "the classes of " + second : std::string("the application's classes");
        const std::string rule =
            "HotSpot 17 does not match class path entries whose paths hold " + c.letter;
        // The second jar's classes stay out; the main class, from the
        // first, still comes from the archive.
        EXPECT_EQ(mainFromArchive, c.secondEntry) << source;
        if (!c.secondEntry) {
            EXPECT_EQ(source.rfind("file:", 0), 0u) << source;
        }
        const std::string used =
            c.secondEntry ? "used: in part: the VM maps it, but loads " + whose + " from that jar"
                          : "used: in part: the VM maps it for the runtime's classes, but loads " +
                                whose + " from their jars";
        EXPECT_NE(checked.output.find(used + ", since " + rule),
                  std::string::npos)
            << checked.output;
        EXPECT_NE(last.find("1 warning: class-data archive app.jsa serves only in part: " + whose +
                            " load from their jars, since " + rule),
                  std::string::npos)
            << last;
        // Made where it is: nothing moved since.
        EXPECT_EQ(checked.output.find("make it again"), std::string::npos) << checked.output;
        EXPECT_NE(lastLine(made.output).find("the classes this start loaded but not " + whose +
                                             ", which the VM will load from their jars, since " +
                                             rule),
                  std::string::npos)
            << made.output;
    }
}

// A folder renamed after the archive was made, both ways: the verdict is
// what the VM does (its class-loading log in the launcher's own start),
// not a rule applied to today's path.
TEST(ClassDataArchive, RenamedFolderBesideTheLaunchersStart)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        std::string madeIn;
        std::string renamed;
    };
    const Case cases[] = {
        {"blank_to_plain", "my app", "my-app"},
        {"plain_to_blank", "my-app", "my app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = layOut(std::string("archive_renamed_") + c.name, OWN_VM, options(""), c.madeIn);
        ProgramRun made = makeArchive(l);
        ASSERT_EQ(made.status, 0) << made.output;
        std::string renamed = l.folder.substr(0, l.folder.size() - c.madeIn.size()) + c.renamed;
        ASSERT_EQ(std::rename(l.folder.c_str(), renamed.c_str()), 0);
        l.folder = renamed;
        l.launcher = joinPath(renamed, launcherName);
        ProgramRun checked = check(l);
        EXPECT_EQ(checked.status, 0) << checked.output;
        const std::string source = mainClassSource(l, "lib/probe.jar");
        const std::string last = lastLine(checked.output);
        if (source == "shared objects file (top)") {
            EXPECT_NE(checked.output.find("used: yes: the VM mapped it as it started, and served "),
                      std::string::npos)
                << checked.output;
            EXPECT_EQ(last.find("warning"), std::string::npos) << last;
        } else {
            EXPECT_EQ(source, "file:" + joinPath(renamed, "lib/probe.jar"));
            EXPECT_NE(checked.output.find("used: in part: the VM maps it for the runtime's "
                                          "classes, but loads the application's classes from "
                                          "their jars, since "),
                      std::string::npos)
                << checked.output;
            EXPECT_NE(last.find("1 warning: class-data archive app.jsa serves only in part: "),
                      std::string::npos)
                << last;
            EXPECT_NE(checked.output.find("it is now " + joinPath(renamed, "lib/probe.jar") +
                                          ": make it again"),
                      std::string::npos)
                << checked.output;
        }
    }
}

// A training start ended from outside, however: the check ends its VM
// (the whole process group), removes what the VM began to write, keeps
// the old archive and says so in one line; a check ended by SIGKILL still
// takes the VM with it.
TEST(ClassDataArchive, InterruptedTrainingLeavesNothing)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        int signal;
        bool toGroup;  // as a terminal's Ctrl-C: to the foreground process group
        std::string line;  // empty: the check cannot say anything
        int status;
    };
    const Case cases[] = {
        {"ctrl_c", SIGINT, true,
         "no archive made: the check got SIGINT (Ctrl-C) and ended the training start; app.jsa "
         "is as it was",
         130},
        {"sigterm", SIGTERM, false,
         "no archive made: the check got SIGTERM and ended the training start; app.jsa is as it "
         "was",
         143},
        {"sigkill", SIGKILL, false, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = layOut(std::string("archive_interrupted_") + c.name, OWN_VM, options(""), "app");
        makeFresh(l);
        const std::string old = readFile(joinPath(l.folder, jsa));
        writeOptions(l, options("", "-Dprobe.wait=yes"));
        const std::string outputPath = joinPath(l.elsewhere, "output.txt");
        pid_t check = startMaking(l, outputPath);
        ASSERT_TRUE(waitForText(outputPath, "waiting\n")) << readFile(outputPath);
        kill(c.toGroup ? -check : check, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(check, &status, 0), check);
        const std::string output = readFile(outputPath);
        if (c.line.empty()) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << output;
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << output;
            EXPECT_EQ(output, "Current directory: " + l.folder +
                                  "\napplication archive mapped: no\nwaiting\n" + c.line + "\n");
        }
        EXPECT_EQ(processesLeft(l.launcher + " --"), 0) << "the training start's VM still runs";
        expectNoPart(l.folder);
        EXPECT_EQ(readFile(joinPath(l.folder, jsa)) == old, true) << "the old archive changed";
    }
}

// A training start that ends with a status other than 0 makes nothing, and
// the refusal quotes the application's last line, not the VM's own lines
// about the archive it wrote as it ended (a class of Java 5, which HotSpot
// leaves out with a warning), which are held back.
TEST(ClassDataArchive, TrainingEndingWithAStatusIsRefused)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_status", OWN_VM, options(""), "app");
    makeFresh(l);
    const std::string old = readFile(joinPath(l.folder, jsa));
    std::string oldClass = readFile(OLD_CLASS);
    ASSERT_GT(oldClass.size(), 8u);
    oldClass[6] = 0;
    oldClass[7] = 49;
    writeFile(joinPath(l.elsewhere, "ArchiveOld.class"), oldClass);
    ProgramRun jar = runProgram("/bin/sh",
                                {"-c", "jar --create --file '" + joinPath(l.folder, "lib/old.jar") +
                                           "' ArchiveOld.class"},
                                l.elsewhere);
    ASSERT_EQ(jar.status, 0) << jar.output << jar.errorOutput;
    writeOptions(l, "-XX:SharedArchiveFile=app.jsa -Dprobe.exit=3 "
                    "-Djava.class.path=lib/probe.jar:lib/old.jar");
    ProgramRun made = makeArchive(l);
    EXPECT_EQ(made.status, 1) << made.output;
    EXPECT_EQ(lastLine(made.output),
              "no archive made: the training start ended with status 3 (its last line: boom)")
        << made.output;
    EXPECT_EQ(made.output.find("[cds]"), std::string::npos) << made.output;
    EXPECT_EQ(readFile(joinPath(l.folder, jsa)) == old, true) << "the old archive changed";
    expectNoPart(l.folder);
    // The VM did write its archive and its warning: the check's refusal is
    // what keeps it out.
    writeOptions(l, "-XX:ArchiveClassesAtExit=direct.jsa -Dprobe.exit=3 "
                    "-Djava.class.path=lib/probe.jar:lib/old.jar");
    ProgramRun direct = launch(l);
    EXPECT_EQ(direct.status, 3);
    EXPECT_NE((direct.output + direct.errorOutput).find("[warning][cds]"), std::string::npos)
        << direct.output << direct.errorOutput;
    EXPECT_TRUE(exists(joinPath(l.folder, "direct.jsa")));
}

// A jar rebuilt to the same size and copied with its time kept: HotSpot
// runs the old classes from the archive; the check tells by the jars'
// contents recorded beside the archive.
TEST(ClassDataArchive, RebuiltJarOfTheSameSizeAndTime)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_rebuilt", OWN_VM, options(""), "app");
    const std::string jar = joinPath(l.folder, "lib/extra.jar");
    copyFile(EXTRA_JAR, jar);
    const std::string optionText = "-XX:SharedArchiveFile=app.jsa -Djava.class.path=lib/probe.jar:lib/extra.jar";
    writeOptions(l, optionText);
    makeFresh(l);
    EXPECT_NE(launch(l).output.find("version: one"), std::string::npos);
    struct stat before;
    ASSERT_EQ(stat(jar.c_str(), &before), 0);
    // As cp -p or touch -r leave it.
    std::string rebuilt = readFile(EXTRA_TWO_JAR);
    ASSERT_EQ(rebuilt.size(), static_cast<std::size_t>(before.st_size));
    std::remove(jar.c_str());
    writeFile(jar, rebuilt);
    utimbuf times = {before.st_atime, before.st_mtime};
    ASSERT_EQ(utime(jar.c_str(), &times), 0);

    ProgramRun launched = launch(l);
    EXPECT_EQ(launched.status, 0);
    // The VM's truth: the old class, from the archive.
    EXPECT_NE(launched.output.find("version: one"), std::string::npos) << launched.output;
    EXPECT_EQ(classSource(l, optionText, "ArchiveExtra"), "shared objects file (top)");
    writeOptions(l, optionText);
    ProgramRun checked = check(l);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(lastLine(checked.output)
                  .find("1 warning: class-data archive app.jsa was made from another " + jar +
                        " of the same size and time: the VM runs the old classes from the "
                        "archive; make it again"),
              std::string::npos)
        << checked.output;

    // Made again: the new class, and no warning.
    makeFresh(l);
    EXPECT_NE(launch(l).output.find("version: two"), std::string::npos);
    checked = check(l);
    EXPECT_EQ(lastLine(checked.output).find("warning"), std::string::npos) << checked.output;
}

// A manifest's Class-Path entry given as an absolute path: HotSpot 17
// looks for it under the jar's folder, so that jar's classes load from it
// at every start; a relative entry to the same jar is served.
TEST(ClassDataArchive, AbsoluteClassPathEntryOfAManifest)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    struct Case {
        const char* name;
        bool absolute;
    };
    for (const Case& c : {Case{"absolute", true}, Case{"relative", false}}) {
        SCOPED_TRACE(c.name);
        Layout l = layOut(std::string("archive_manifest_") + c.name, OWN_VM, options(""), "app");
        const std::string extra = joinPath(l.elsewhere, "extra.jar");
        copyFile(EXTRA_JAR, extra);
        const std::string entry = c.absolute ? extra : "../../elsewhere/extra.jar";
        ProgramRun jar = runProgram(
            "/bin/sh",
            {"-c", "printf 'Class-Path: " + entry + "\\n' > m.txt && jar --create --file "
                   "lib/app.jar --manifest m.txt && rm m.txt"},
            l.folder);
        ASSERT_EQ(jar.status, 0) << jar.output << jar.errorOutput;
        const std::string optionText =
            "-XX:SharedArchiveFile=app.jsa -Djava.class.path=lib/probe.jar:lib/app.jar";
        writeOptions(l, optionText);
        makeFresh(l);
        const std::string source = classSource(l, optionText, "ArchiveExtra");
        writeOptions(l, optionText);
        ProgramRun checked = check(l);
        EXPECT_EQ(checked.status, 0) << checked.output;
        const std::string last = lastLine(checked.output);
        if (!c.absolute) {
            EXPECT_EQ(source, "shared objects file (top)");
            EXPECT_NE(checked.output.find("used: yes: the VM mapped it as it started"),
                      std::string::npos)
                << checked.output;
            EXPECT_EQ(last.find("warning"), std::string::npos) << last;
            continue;
        }
        EXPECT_EQ(source, "file:" + extra);
        EXPECT_NE(checked.output.find("used: in part: the VM maps it, but loads the classes of " +
                                      extra + " from that jar, since HotSpot 17 looks for " +
                                      extra + ", an absolute Class-Path entry of lib/app.jar, "
                                      "under that jar's folder: make the entry relative to the "
                                      "jar's folder, or put the jar on -Djava.class.path"),
                  std::string::npos)
            << checked.output;
        EXPECT_NE(last.find("1 warning: class-data archive app.jsa serves only in part: the "
                            "classes of " + extra + " load from their jars"),
                  std::string::npos)
            << last;
    }
}

// A missing archive under -Xshare:auto takes the runtime's own archive
// with it: the VM's log shows the runtime's classes read from its modules.
TEST(ClassDataArchive, MissingArchiveDropsTheRuntimesOwn)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_missing_default", OWN_VM, options(""), "app");
    EXPECT_EQ(classSource(l, "-Djava.class.path=lib/probe.jar", "java.lang.Object"),
              "shared objects file");
    EXPECT_EQ(classSource(l, options(""), "java.lang.Object"), "jrt:/java.base");
    writeOptions(l, options(""));
    ProgramRun checked = check(l);
    EXPECT_EQ(checked.status, 0);
    EXPECT_NE(lastLine(checked.output)
                  .find("will not be used: Specified shared archive not found (app.jsa).; without "
                        "it the VM drops the runtime's own archive too, so this start is slower "
                        "than one without -XX:SharedArchiveFile"),
              std::string::npos)
        << checked.output;
}

// Archive paths as HotSpot reads them: BASE:TOP names the application's
// archive TOP on top of BASE; and an archive on another file system than
// the launcher's folder, whose temporary file sits beside it.
TEST(ClassDataArchive, ArchivePathsAsTheVmReadsThem)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    const std::string vm = OWN_VM;
    const std::string runtimeArchive = vm.substr(0, vm.rfind('/')) + "/classes.jsa";
    // HotSpot sets the string flag alike from = and :=.
    for (const char* spelling : {"=", ":="}) {
        SCOPED_TRACE(std::string("base:top, ") + spelling);
        Layout l = layOut(std::string("archive_base_top") + (spelling[0] == ':' ? "_reset" : ""),
                          OWN_VM, options(""), "app");
        copyFile(runtimeArchive, joinPath(l.folder, "base.jsa"));
        const std::string optionText = std::string("-XX:SharedArchiveFile") + spelling +
                                       "base.jsa:app.jsa -Djava.class.path=lib/probe.jar";
        writeOptions(l, optionText);
        ProgramRun made = makeArchive(l);
        EXPECT_EQ(made.status, 0) << made.output;
        EXPECT_EQ(lastLine(made.output).rfind("made app.jsa in " + l.folder + ": ", 0), 0u)
            << made.output;
        EXPECT_TRUE(exists(joinPath(l.folder, "app.jsa")));
        EXPECT_FALSE(exists(joinPath(l.folder, "base.jsa:app.jsa")));
        expectNoPart(l.folder);
        EXPECT_EQ(classSource(l, optionText, "ArchiveProbe"), "shared objects file (top)");
        writeOptions(l, optionText);
        ProgramRun checked = check(l);
        EXPECT_NE(checked.output.find("used: yes: the VM mapped it as it started"),
                  std::string::npos)
            << checked.output;
        EXPECT_EQ(lastLine(checked.output).find("warning"), std::string::npos) << checked.output;
    }
    {
        SCOPED_TRACE("another file system");
        Layout l = layOut("archive_other_file_system", OWN_VM, options(""), "app");
        char shm[] = "/dev/shm/launchcheck-archive-XXXXXX";
        struct stat folderInfo;
        struct stat shmInfo;
        if (stat("/dev/shm", &shmInfo) != 0 || stat(l.folder.c_str(), &folderInfo) != 0 ||
            shmInfo.st_dev == folderInfo.st_dev || mkdtemp(shm) == nullptr) {
            std::printf("(no other file system at /dev/shm: that case is not run)\n");
            return;
        }
        const std::string archive = std::string(shm) + "/app.jsa";
        writeOptions(l, "-XX:SharedArchiveFile=" + archive + " -Djava.class.path=lib/probe.jar");
        ProgramRun made = makeArchive(l);
        EXPECT_EQ(made.status, 0) << made.output;
        EXPECT_TRUE(exists(archive));
        expectNoPart(l.folder);
        expectNoPart(shm);
        EXPECT_NE(launch(l).output.find("application archive mapped: yes"), std::string::npos);
        runProgram("/bin/rm", {"-rf", shm}, l.elsewhere);
    }
}

// A jar whose path is longer than the record's lines take: made and judged
// all the same, its classes neither recorded nor watched.
TEST(ClassDataArchive, JarPathLongerThanTheRecordTakes)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_long_path", OWN_VM, options(""), "app");
    std::string folder = l.elsewhere;
    for (int i = 0; i < 5; ++i) {
        folder = joinPath(folder, std::string(200, static_cast<char>('a' + i)));
        makeFolder(folder);
    }
    const std::string jar = joinPath(folder, "extra.jar");
    ASSERT_GT(jar.size(), 1024u);
    copyFile(EXTRA_JAR, jar);
    writeOptions(l, "-XX:SharedArchiveFile=app.jsa -Djava.class.path=lib/probe.jar:" + jar);
    ProgramRun made = makeArchive(l);
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_NE(made.output.find("version: one"), std::string::npos) << made.output;
    EXPECT_EQ(readFile(joinPath(l.folder, "app.jsa.jars")).find(jar), std::string::npos);
    ProgramRun checked = check(l);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("used: yes: the VM mapped it as it started"), std::string::npos)
        << checked.output;
}

// -Xshare:off maps no archive, and a VM that ends the process under
// -Xshare:on for another reason is not said to refuse its archive.
TEST(ClassDataArchive, OffAndOtherRefusals)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM in this build";
    Layout l = layOut("archive_off", OWN_VM, options(""), "app");
    makeFresh(l);
    writeFile(joinPath(l.folder, "viewer.properties"),
              "java_jvmpath=" + std::string(OWN_VM) + "\njava_options=" + options("off") +
                  "\njava_mainclass=ArchiveProbe\n");
    ProgramRun checked = check(l);
    ProgramRun launched = launch(l);
    EXPECT_EQ(checked.status, 0);
    EXPECT_NE(lastLine(checked.output)
                  .find("1 warning: class-data archive app.jsa will not be used: -Xshare:off"),
              std::string::npos)
        << checked.output;
    EXPECT_EQ(launched.status, 0);
    EXPECT_NE(launched.output.find("application archive mapped: no"), std::string::npos);

    writeFile(joinPath(l.folder, "viewer.properties"),
              "java_jvmpath=" + std::string(OWN_VM) + "\njava_options=" + options("on", "-Xmx1k") +
                  "\njava_mainclass=ArchiveProbe\n");
    checked = check(l);
    launched = launch(l);
    EXPECT_EQ(checked.status, launched.status);
    EXPECT_EQ(checked.output.find("refuses its class-data archive"), std::string::npos)
        << checked.output;
}
#endif

#ifdef _WIN32
// The Windows test VM takes every option and has no class-data sharing.
TEST(ClassDataArchive, WindowsVmHasNoClassDataSharing)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no Windows test VM (WINDOWS_TEST_VM)";
    Layout l = layOut("archive_windows_vm", buildTreePath(OWN_VM),
                      "-Davian.bootstrap=jvm.dll -XX:SharedArchiveFile=app.jsa "
                      "-Djava.class.path=lib\\probe.jar", "app");
    ProgramRun checked = check(l);
    ProgramRun launched = launch(l);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_EQ(launched.status, 0) << launched.output;
    EXPECT_NE(lastLine(checked.output)
                  .find("1 warning: class-data archive app.jsa will not be used: the VM has no "
                        "class-data sharing"),
              std::string::npos)
        << checked.output;
    ProgramRun made = makeArchive(l);
    EXPECT_EQ(made.status, 1) << made.output;
    EXPECT_EQ(lastLine(made.output),
              "no archive made: the training start ended with status 0, and the VM wrote no "
              "archive: a VM without class-data sharing skips -XX:ArchiveClassesAtExit");
    EXPECT_FALSE(exists(joinPath(l.folder, "app.jsa")));
}
#endif
