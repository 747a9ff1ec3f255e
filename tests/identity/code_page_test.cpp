// A launcher whose manifest chooses the UTF-8 code page, with the real VM,
// started from a folder whose name no legacy code page holds: every ANSI
// call of the launcher then sees that name whole, so it becomes the current
// directory, names the configuration file and the VM library, and is printed
// in full on the launcher's first line.
//
// The launch check, run on each, must foresee the launcher's status.
//
// This program's own manifest chooses UTF-8 too, so that the test's ANSI
// file calls and the expected lines are UTF-8 as well.
//
//   identity_code_page_test --launchers=DIR --vm=PATH
// DIR holds the launchers built with that manifest; PATH is the real VM
// library (empty: skipped, status 77).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "test_support.h"

namespace {

std::string g_launchers;
std::string g_vm;

// Japanese, Greek and Cyrillic, and a character beyond the Basic
// Multilingual Plane: none of them is in any single-byte code page at once.
const char folderName[] = "日本語 λεξικό Словарь 𝄞";

struct Row {
    const char* what;
    std::string launcher;  // build-tree path of the launcher to ship
    const char* program;   // its name in the shipped folder
    bool configured;       // whether viewer.properties lies beside it
    bool namesFolder;      // whether its first line names the folder in full
};

// The last line of an output, its CR LF kept.
std::string lastLine(const std::string& output)
{
    // The line end before the final one, if there is one.
    const std::size_t before =
        output.size() > 2 ? output.rfind("\r\n", output.size() - 3) : std::string::npos;
    return before == std::string::npos ? output : output.substr(before + 2);
}

std::string firstLine(const std::string& output, std::string* rest)
{
    const std::size_t end = output.find("\r\n");
    if (end == std::string::npos) {
        *rest = "";
        return output;
    }
    *rest = output.substr(end + 2);
    return output.substr(0, end);
}

// The shipped folder: the launcher as program, the application's jar, the
// VM in jre\bin, and a configuration naming mainClass unless it is null.
void layOut(const std::string& folder, const std::string& launcher, const std::string& program,
            const char* mainClass)
{
    copyFile(buildTreePath(launcher), program);
    copyFile(buildTreePath(APP_JAR), joinPath(folder, "app.jar"));
    makeFolder(joinPath(folder, "jre"));
    makeFolder(joinPath(folder, "jre\\bin"));
    const std::string vm = joinPath(folder, "jre\\bin\\jvm.dll");
    copyFile(buildTreePath(g_vm), vm);
    // A read-only source's attribute would keep the folder from being removed.
    SetFileAttributesA(vm.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (mainClass != nullptr)
        writeFile(joinPath(folder, "viewer.properties"),
                  "java_jvmpath=jre\\bin\\jvm.dll\r\n"
                  "java_options=-Davian.bootstrap=jvm.dll -Djava.class.path=app.jar\r\n"
                  "java_mainclass=" + std::string(mainClass) + "\r\n");
}

TEST(IdentityCodePage, LauncherWithUtf8ManifestStartsTheVmFromAFolderOutsideTheCodePage)
{
    ASSERT_EQ(GetACP(), 65001u) << "this test program's manifest should make its code page UTF-8";
    const Row rows[] = {
        {"console, UTF-8 manifest", g_launchers + "/conlauncher.exe", "viewer_c.exe", true, true},
        {"windowed, UTF-8 manifest", g_launchers + "/guilauncher.exe", "viewer.exe", true, true},
        {"console, UTF-8 manifest, no configuration", g_launchers + "/conlauncher.exe",
         "viewer_c.exe", false, true},
        // The same start without the manifest: the ANSI code page cannot
        // hold the name, so the launcher never sees it whole.
        {"console, default build", CONLAUNCHER, "viewer_c.exe", true, false},
    };
    const std::string elsewhere = makeScratchFolder("elsewhere");
    int made = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = makeScratchFolder(std::string(folderName) + " " + std::to_string(++made));
        const std::string program = joinPath(folder, row.program);
        const std::string configuration = joinPath(folder, "viewer.properties");
        layOut(folder, row.launcher, program, row.configured ? "org.example.shipped.Report" : nullptr);

        const ProgramRun run = runCommandLine(program, "\"" + program + "\"", elsewhere);
        const std::string check = buildTreePath(LAUNCHCHECK);
        const ProgramRun prediction =
            runCommandLine(check, "\"" + check + "\" \"" + program + "\"", elsewhere);

        // The launch check foresees the launcher's status and quotes its last
        // line, and names the form the launcher takes for itself when its
        // manifest makes it UTF-8.
        EXPECT_EQ(prediction.status, run.status) << prediction.output;
        // "status N: what stands in the way, the launcher prints: its line".
        if (run.status != 0) {
            const std::string predicted = lastLine(prediction.output);
            const std::string quoted = ", the launcher prints: " + lastLine(run.output);
            EXPECT_EQ(predicted.rfind("status " + std::to_string(run.status) + ": ", 0), 0u)
                << predicted;
            EXPECT_TRUE(predicted.size() > quoted.size() &&
                        predicted.compare(predicted.size() - quoted.size(), quoted.size(),
                                          quoted) == 0)
                << predicted;
        }
        // In letters, as the version block's texts are printed.
        const std::string ownForm = "  the launcher's own form: " + program + "\r\n";
        EXPECT_EQ(prediction.output.find(ownForm) != std::string::npos, row.namesFolder)
            << prediction.output;

        std::string rest;
        const std::string line = firstLine(run.output, &rest);
        const std::string expected = "Current directory: " + folder;
        if (!row.namesFolder) {
            EXPECT_NE(line, expected);
            continue;
        }
        EXPECT_EQ(line, expected);
        EXPECT_EQ(run.errorOutput, "");
        if (!row.configured) {
            EXPECT_EQ(rest, "Can not load jvm arguments from " + configuration + "\r\n");
            EXPECT_EQ(run.status, 1);
            continue;
        }
        EXPECT_EQ(rest, "[report written]");
        EXPECT_EQ(run.status, 0);
        // The application ran in that folder: its report landed there.
        const std::string report = readFile(joinPath(folder, "report.txt"));
        EXPECT_EQ(report.substr(0, 20), "main argument: null\n") << report;
    }
}

// Measured with the Windows test VM (Avian): main runs from such a folder,
// but the first resource read fails (the VM's jar handler cannot open the
// class path's jar: IOException, no such file), and the exception ends main
// (status 5). The launcher's part is done; the VM's is not.
TEST(IdentityCodePage, WithTheUtf8ManifestTheVmCannotReadItsJarAgain)
{
    const std::string folder = makeScratchFolder(std::string(folderName) + " resource");
    const std::string program = joinPath(folder, "viewer_c.exe");
    layOut(folder, g_launchers + "/conlauncher.exe", program, "org.example.shipped.Resourcing");

    const ProgramRun run = runCommandLine(program, "\"" + program + "\"", makeScratchFolder("elsewhere2"));

    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(readFile(joinPath(folder, "resourcing.txt")), "main ran\n");
    EXPECT_NE(run.errorOutput.find("java.io.IOException"), std::string::npos) << run.errorOutput;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--launchers=", 12) == 0)
            g_launchers = argv[i] + 12;
        if (std::strncmp(argv[i], "--vm=", 5) == 0)
            g_vm = argv[i] + 5;
    }
    if (g_vm.empty()) {
        std::printf("skipped: no real Windows VM configured; "
                    "give WINDOWS_TEST_VM=DIR (DIR/win32/jvm.dll, DIR/win64/jvm.dll)\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
