// Both launchers with the real VM in folders whose names the ANSI code page
// (1252 under the test locale) lacks, started by their long names as
// Explorer starts them: each launcher takes its folder's short form, the VM
// runs in it and the application reads a file there by a relative name. The
// launch check, given the same long name, predicts the same status. (A name
// the code page holds keeps its long form: tests/e2e/folder_names_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "shipped_folder.h"

namespace {

struct FolderRow {
    const char* name;
    const char* folderName;  // UTF-8
};

const FolderRow folderRows[] = {
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Viewer"},
    {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x81\xD0\xBC\xD0\xBE\xD1\x82\xD1\x80"},
    {"emoji", "Viewer \xF0\x9F\x93\x96"},
};

TEST(RealVmFolders, TheApplicationRunsInAFolderOfAnyName)
{
    for (const FolderRow& row : folderRows) {
        for (Build build : {Build::console, Build::windowed}) {
            SCOPED_TRACE(std::string(row.name) + ", " + buildName(build));
            ShippedFolder folder = makeShippedFolderNamed(row.folderName);
            writeConfiguration(folder, baseOptions, "org.example.shipped.Reading");
            writeFile(joinPath(folder.folder, "input.txt"), "found beside the launcher");
            const std::string named = ansiShortPath(folder.longFolder);

            ProgramRun run = launchByLongName(folder, build);
            ProgramRun check = runCommandLineUtf8(
                checkProgram(), "launchcheck \"" + folder.longProgram(build) + "\"", folder.folder);

            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, launcherLine("Current directory: " + named));
            EXPECT_EQ(applicationFile(folder, "reading.txt"),
                      "read: found beside the launcher\nuser.dir: " + named + "\n");
            EXPECT_EQ(check.status, run.status) << check.output;
            EXPECT_NE(check.output.find("long form: "), std::string::npos) << check.output;
        }
    }
}

}  // namespace
