// Windows, ANSI code page 932 (Wine under a Japanese locale): a double-byte
// code page whose second bytes may be 5C, a backslash's byte ('表' is
// 95 5C). Both launchers in C:\一覧表\ (the folder's last byte is 5C) and
// in a folder beside programs whose own names hold 表, each with a relative
// and an absolute VM path, with the stand-in VM: every launch runs main,
// status 0, and the launch check foresees status 0 too.
#include <gtest/gtest.h>

#include <windows.h>

#include "launch_folder.h"

namespace {

struct Row {
    const char* name;
    const char* folder;   // UTF-8
    const char* program;  // UTF-8 base name: <program>.exe windowed, <program>_c.exe console
    bool absoluteVm;      // java_jvmpath the VM's full path, else jre\jvm.dll
};

// 一覧表, 表示 and 一覧表 again in UTF-8.
const Row rows[] = {
    {"folder ending in 5C, relative VM path", "C:\\\xE4\xB8\x80\xE8\xA6\xA7\xE8\xA1\xA8", "viewer",
     false},
    {"folder ending in 5C, absolute VM path", "C:\\\xE4\xB8\x80\xE8\xA6\xA7\xE8\xA1\xA8", "absolute",
     true},
    {"program name holding 5C, relative VM path", "C:\\cp932", "\xE8\xA1\xA8\xE7\xA4\xBA", false},
    {"program name ending in 5C, absolute VM path", "C:\\cp932",
     "\xE4\xB8\x80\xE8\xA6\xA7\xE8\xA1\xA8", true},
};

void makeFolderIfMissing(const std::string& path)
{
    CreateDirectoryW(wideText(path).c_str(), nullptr);
}

std::string lastLine(const std::string& text)
{
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

TEST(CodePage932, LaunchersWhoseFolderOrNameEndsIn5CRunMain)
{
    ASSERT_EQ(GetACP(), 932u) << "this test needs Wine's ANSI code page 932 "
                                 "(LAUNCHER_WINE_LOCALE=ja_JP.UTF-8)";
    for (const Row& row : rows) {
        makeFolderIfMissing(row.folder);
        makeFolderIfMissing(joinPath(row.folder, "jre"));
        copyFile(standinVm(), joinPath(row.folder, "jre\\jvm.dll"));
        LaunchFolder folder;
        // The launcher's own bytes for its folder, as the VM path is written.
        folder.folder = ansiFromUtf8(row.folder);
        folder.configPath = joinPath(folder.folder, ansiFromUtf8(row.program) + ".properties");
        const std::string vm = row.absoluteVm ? joinPath(folder.folder, "jre\\jvm.dll") : "jre\\jvm.dll";
        writeConfiguration(folder, configuration(vm, "-Dx=1", "Main"));
        for (Build build : {Build::console, Build::windowed}) {
            SCOPED_TRACE(std::string(row.name) + ", " + buildName(build));
            const std::string program = joinPath(
                row.folder, std::string(row.program) + (build == Build::console ? "_c.exe" : ".exe"));
            copyFile(buildTreePath(build == Build::console ? CONLAUNCHER : GUILAUNCHER), program);

            ProgramRun run = runCommandLineUtf8(program, "\"" + program + "\" -Dy=2", "C:\\");
            EXPECT_EQ(run.errorOutput, "");
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output,
                      currentDirectoryLine(folder) + vmCreated({"-Dx=1", "-Dy=2"}) + mainRan("Main"));

            const std::string check = buildTreePath(LAUNCHCHECK);
            ProgramRun checked = runCommandLineUtf8(check, "\"" + check + "\" \"" + program + "\"", "C:\\");
            EXPECT_EQ(checked.status, 0) << checked.output;
            EXPECT_EQ(lastLine(checked.output).rfind("status 0: ", 0), 0u) << checked.output;
        }
    }
}

}  // namespace
