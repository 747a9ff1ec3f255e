// Windows: folder names and the ANSI code page (1252 under the test
// locale), with the stand-in VM, which shows every option byte. Both
// launchers are started by their long names through the wide calls, as
// Explorer starts them. A folder name the code page holds keeps its long
// form byte for byte; one it lacks is taken in its short form, and
// everything after it (printed line, configuration, VM path) follows.
#include <gtest/gtest.h>

#include <cstdio>

#include "launch_folder.h"

namespace {

struct FolderRow {
    const char* name;
    const char* folderName;  // UTF-8
    bool shortForm;          // the code page lacks a character of it
};

const FolderRow folderRows[] = {
    {"e acute", "Caf\xC3\xA9 Viewer", false},
    {"u umlaut", "B\xC3\xBCro", false},
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Viewer", true},
    {"Polish L with stroke, no best fit taken", "\xC5\x81ukasz", true},
};

TEST(FolderNames, TheLauncherNamesItsFolderInBytesOfTheCodePage)
{
    for (const FolderRow& row : folderRows) {
        for (Build build : {Build::console, Build::windowed}) {
            SCOPED_TRACE(std::string(row.name) + ", " + buildName(build));
            const std::string parent = makeScratchFolder(std::string("FolderNames ") + row.name);
            const std::string longFolder = joinPath(parent, row.folderName);
            const std::string shortFolder = makeFolderUtf8(parent, row.folderName);
            LaunchFolder folder;
            folder.folder = row.shortForm ? shortFolder : ansiFromUtf8(longFolder);
            folder.configPath = joinPath(folder.folder, "viewer.properties");
            copyFile(buildTreePath(CONLAUNCHER), folder.program(Build::console));
            copyFile(buildTreePath(GUILAUNCHER), folder.program(Build::windowed));
            makeFolder(joinPath(folder.folder, "jre"));
            copyFile(standinVm(), joinPath(folder.folder, "jre\\jvm.dll"));
            // The folder's own bytes in an option reach the VM unchanged.
            writeConfiguration(folder, configuration("jre\\jvm.dll", "-Dhome=\"" + folder.folder + "\"", "Main"));

            const std::string program =
                joinPath(longFolder, build == Build::console ? "viewer_c.exe" : "viewer.exe");
            ProgramRun run = runCommandLineUtf8(program, "\"" + program + "\" -Dx=1", parent);

            std::string escaped;
            for (unsigned char c : folder.folder) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                escaped += c == '\\' || c >= 0x7F ? hex : std::string(1, static_cast<char>(c));
            }
            EXPECT_EQ(run.errorOutput, "");
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                      vmCreated({"-Dhome=\"" + escaped + "\"", "-Dx=1"}) + mainRan("Main"));
        }
    }
}

}  // namespace
