// Where the windowed build's tail starts in the process command line, and
// which file a configured VM library path names.
#include <gtest/gtest.h>

#include <string>

#include "command_tail.h"
#include "lead_bytes.h"
#include "library_path.h"

namespace {

struct TailCase {
    const char* name;
    std::string commandLine;
    bool (*isLeadByte)(unsigned char);
    std::string tail;
};

const TailCase tailCases[] = {
    {"quoted name, two blanks", "\"C:\\My Apps\\viewer.exe\"  -Xmx256m", noLeadBytes, "-Xmx256m"},
    {"name only", "viewer.exe", noLeadBytes, ""},
    {"name and blanks only", "viewer.exe   \t ", noLeadBytes, ""},
    {"empty", "", noLeadBytes, ""},
    {"rest unchanged", "viewer.exe \"a b\"  c\\ \"", noLeadBytes, "\"a b\"  c\\ \""},
    {"trailing blanks kept", "viewer.exe -Da ", noLeadBytes, "-Da "},
    {"byte 0xFC inside an unquoted name", "C:\\B\xFCro\\viewer.exe -Dx=1", noLeadBytes, "-Dx=1"},
    {"bytes 0x80 and 0xFF", "C:\\\x80\xFF\\v.exe a", noLeadBytes, "a"},
    {"control byte ends the name", "viewer.exe\x01\x02-Da", noLeadBytes, "-Da"},
    {"quote inside the name", "C:\\a\" b\"\\v.exe x", noLeadBytes, "x"},
    // 0x81 0x20 is one character, not a name end; 0x82 0x22 is no quote.
    {"lead byte takes a blank", "C:\\\x81 \\v.exe x", shiftJisLeadBytes, "x"},
    {"lead byte takes a quote", "C:\\\x82\"\\v.exe x", shiftJisLeadBytes, "x"},
    {"lead byte at the end", "v\x81", shiftJisLeadBytes, ""},
    {"same bytes without lead bytes", "C:\\\x81 \\v.exe x", noLeadBytes, "\\v.exe x"},
};

TEST(CommandTail, FoundPastTheProgramName)
{
    for (const TailCase& c : tailCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tail, findCommandTail(c.commandLine.c_str(), c.isLeadByte));
    }
}

struct PathCase {
    const char* configured;
    const char* launcherFolder;
    LibraryPathKind kind;
    std::string resolved;
};

const PathCase pathCases[] = {
    {"jre\\bin\\jvm.dll", "C:\\Apps\\Viewer", LibraryPathKind::inLauncherFolder,
     "C:\\Apps\\Viewer\\jre\\bin\\jvm.dll"},
    {"jre/bin/jvm.dll", "C:\\Apps", LibraryPathKind::inLauncherFolder, "C:\\Apps\\jre/bin/jvm.dll"},
    {"..\\jre\\jvm.dll", "C:\\Apps\\bin", LibraryPathKind::inLauncherFolder,
     "C:\\Apps\\bin\\..\\jre\\jvm.dll"},
    // A drive's root comes as the drive alone.
    {"jre\\jvm.dll", "D:", LibraryPathKind::inLauncherFolder, "D:\\jre\\jvm.dll"},
    {"jre\\jvm.dll", "", LibraryPathKind::inLauncherFolder, "jre\\jvm.dll"},
    {"jvm.dll", "C:\\Apps", LibraryPathKind::bareName, "jvm.dll"},
    {"jvm", "C:\\Apps", LibraryPathKind::bareName, "jvm"},
    {"", "C:\\Apps", LibraryPathKind::bareName, ""},
    {"C:\\jre\\jvm.dll", "D:\\Apps", LibraryPathKind::asConfigured, "C:\\jre\\jvm.dll"},
    {"\\jre\\jvm.dll", "D:\\Apps", LibraryPathKind::asConfigured, "\\jre\\jvm.dll"},
    {"\\\\server\\share\\jvm.dll", "D:\\Apps", LibraryPathKind::asConfigured,
     "\\\\server\\share\\jvm.dll"},
    {"c:jvm.dll", "D:\\Apps", LibraryPathKind::asConfigured, "c:jvm.dll"},
    {"/opt/jre/libjvm.so", "/opt/app", LibraryPathKind::asConfigured, "/opt/jre/libjvm.so"},
};

TEST(LibraryPath, RelativePathsWithFoldersStartAtTheLauncher)
{
    for (const PathCase& c : pathCases) {
        SCOPED_TRACE(c.configured);
        char out[libraryPathCapacity];
        EXPECT_EQ(c.kind, resolveLibraryPath(c.configured, c.launcherFolder, out));
        EXPECT_EQ(c.resolved, out);
    }
}

// Code page 932: 表 is 95 5C, its second byte no separator; 一覧表 is
// 88 EA 97 97 95 5C. The same values read byte by byte, for contrast.
struct LeadByteCase {
    const char* configured;
    const char* launcherFolder;
    LibraryPathKind kind;
    const char* resolved;        // with code page 932's lead bytes
    LibraryPathKind byteKind;    // with none
    const char* byteResolved;
};

const LeadByteCase leadByteCases[] = {
    {"jre\\bin\\jvm.dll", "C:\\\x88\xEA\x97\x97\x95\\", LibraryPathKind::inLauncherFolder,
     "C:\\\x88\xEA\x97\x97\x95\\\\jre\\bin\\jvm.dll", LibraryPathKind::inLauncherFolder,
     "C:\\\x88\xEA\x97\x97\x95\\jre\\bin\\jvm.dll"},
    {"jre\\jvm.dll", "C:\\apps\\\x95\\", LibraryPathKind::inLauncherFolder,
     "C:\\apps\\\x95\\\\jre\\jvm.dll", LibraryPathKind::inLauncherFolder,
     "C:\\apps\\\x95\\jre\\jvm.dll"},
    // A bare name whose letter ends in 5C is still bare.
    {"\x95\\jvm.dll", "C:\\apps", LibraryPathKind::bareName, "\x95\\jvm.dll",
     LibraryPathKind::inLauncherFolder, "C:\\apps\\\x95\\jvm.dll"},
    // A real separator after a double-byte letter still counts.
    {"\x95\\\\jvm.dll", "C:\\apps", LibraryPathKind::inLauncherFolder,
     "C:\\apps\\\x95\\\\jvm.dll", LibraryPathKind::inLauncherFolder,
     "C:\\apps\\\x95\\\\jvm.dll"},
    {"jre\\jvm.dll", "C:\\apps\\", LibraryPathKind::inLauncherFolder, "C:\\apps\\jre\\jvm.dll",
     LibraryPathKind::inLauncherFolder, "C:\\apps\\jre\\jvm.dll"},
    // A lead byte at the end has no trail byte to take.
    {"jre\\jvm.dll", "C:\\apps\x95", LibraryPathKind::inLauncherFolder,
     "C:\\apps\x95\\jre\\jvm.dll", LibraryPathKind::inLauncherFolder,
     "C:\\apps\x95\\jre\\jvm.dll"},
};

TEST(LibraryPath, ATrailByteOf5CIsNoSeparator)
{
    for (const LeadByteCase& c : leadByteCases) {
        SCOPED_TRACE(c.configured);
        char out[libraryPathCapacity];
        EXPECT_EQ(c.kind, resolveLibraryPath(c.configured, c.launcherFolder, out, shiftJisLeadBytes));
        EXPECT_EQ(std::string(c.resolved), out);
        EXPECT_EQ(c.byteKind, resolveLibraryPath(c.configured, c.launcherFolder, out, noLeadBytes));
        EXPECT_EQ(std::string(c.byteResolved), out);
    }
}

TEST(LibraryPath, LongestFolderAndValueFit)
{
    const std::string folder(modulePathCapacity - 1, 'f');
    const std::string value = "a\\" + std::string(LaunchSettings::jvmPathCapacity - 3, 'v');
    char out[libraryPathCapacity];
    EXPECT_EQ(LibraryPathKind::inLauncherFolder, resolveLibraryPath(value.c_str(), folder.c_str(), out));
    EXPECT_EQ(folder + "\\" + value, out);
}

}  // namespace
