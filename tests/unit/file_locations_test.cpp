// Module path -> working directory and configuration path.
#include <gtest/gtest.h>

#include <string>

#include "file_locations.h"
#include "lead_bytes.h"

namespace {

struct LocationCase {
    const char* modulePath;
    const char* workingDirectory;
    const char* configPath;          // full stop sought in the whole path (Windows)
    const char* configPathFileName;  // only within the file name (Linux); null: the same
};

const LocationCase locationCases[] = {
    {"D:\\apps\\viewer\\viewer.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.properties", nullptr},
    {"D:\\apps\\viewer\\viewer_c.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.properties", nullptr},
    {"D:\\apps\\viewer\\viewer_cc.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer_cc.properties", nullptr},
    {"D:\\apps\\viewer\\viewer.old.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.old.properties", nullptr},
    {"D:\\apps/viewer/viewer.exe", "D:\\apps/viewer", "D:\\apps/viewer/viewer.properties", nullptr},
    {"D:\\apps\\my.tools\\viewer", "D:\\apps\\my.tools", "D:\\apps\\my.properties",
     "D:\\apps\\my.tools\\viewer.properties"},
    {"D:\\viewer.exe", "D:", "D:\\viewer.properties", nullptr},
    {"", "", ".properties", nullptr},
    // An underscore as the file name's first byte still triggers the second cut.
    {"D:\\apps\\_c.exe", "D:\\apps", "D:\\apps\\.properties", nullptr},
    // The byte two places before the full stop must be the underscore itself.
    {"D:\\apps\\a_.exe", "D:\\apps", "D:\\apps\\a_.properties", nullptr},
    {"D:\\apps\\_.exe", "D:\\apps", "D:\\apps\\_.properties", nullptr},
    // Position 0 is never examined, neither for a separator nor a full stop.
    {"\\viewer", "\\viewer", "\\viewer.properties", nullptr},
    {".exe", ".exe", ".exe.properties", nullptr},
    {"_c.exe", "_c.exe", ".properties", nullptr},
    {"viewer.exe", "viewer.exe", "viewer.properties", nullptr},
    {"/opt/app/viewer_c.bin", "/opt/app", "/opt/app/viewer.properties", nullptr},
    {"/viewer", "/viewer", "/viewer.properties", nullptr},
    // Full stops in folder names: an ending only where the whole path counts.
    {"/home/u/.local/bin/viewer", "/home/u/.local/bin", "/home/u/.properties",
     "/home/u/.local/bin/viewer.properties"},
    {"/opt/my.app/viewer", "/opt/my.app", "/opt/my.properties", "/opt/my.app/viewer.properties"},
    {"/opt/my.app/viewer_c", "/opt/my.app", "/opt/my.properties", "/opt/my.app/viewer_c.properties"},
    {"/opt/my.app/viewer_c.bin", "/opt/my.app", "/opt/my.app/viewer.properties", nullptr},
    {"/opt/my.app/viewer.old.bin", "/opt/my.app", "/opt/my.app/viewer.old.properties", nullptr},
    {"/opt/my.app/_c.bin", "/opt/my.app", "/opt/my.app/.properties", nullptr},
    // The file name ends at either separator, and may be empty.
    {"/opt/my.app\\viewer", "/opt/my.app", "/opt/my.properties", "/opt/my.app\\viewer.properties"},
    {"/opt/my.app/", "/opt/my.app", "/opt/my.properties", "/opt/my.app/.properties"},
    // A full stop that starts the file name marks a hidden file, not an ending.
    {"/opt/app/.viewer", "/opt/app", "/opt/app/.properties", "/opt/app/.viewer.properties"},
    {"/opt/app/.viewer_c.bin", "/opt/app", "/opt/app/.viewer.properties", nullptr},
    {"/.viewer", "/.viewer", "/.properties", "/.viewer.properties"},
    {"/a.", "/a.", "/a.properties", nullptr},
    {"/.", "/.", "/.properties", "/..properties"},
};

TEST(FileLocations, ModulePathTable)
{
    for (const LocationCase& c : locationCases) {
        SCOPED_TRACE(std::string("module path: ") + c.modulePath);
        char out[pathBufferCapacity];
        deriveWorkingDirectory(c.modulePath, out);
        EXPECT_STREQ(c.workingDirectory, out);
        deriveConfigPath(c.modulePath, ExtensionScope::wholePath, out);
        EXPECT_STREQ(c.configPath, out);
        deriveConfigPath(c.modulePath, ExtensionScope::fileName, out);
        EXPECT_STREQ(c.configPathFileName ? c.configPathFileName : c.configPath, out);
    }
}

// Windows keeps the rule it always had; Linux seeks the ending in the file
// name only. The launcher reads what its platform's scope gives.
// Code page 932, whole-path scope: 表 is 95 5C, 一覧表 88 EA 97 97 95 5C,
// 示 8E A6; \x83\x5F is one letter whose second byte is an underscore.
const LocationCase doubleByteCases[] = {
    {"C:\\\x88\xEA\x97\x97\x95\\\\viewer.exe", "C:\\\x88\xEA\x97\x97\x95\\",
     "C:\\\x88\xEA\x97\x97\x95\\\\viewer.properties", nullptr},
    {"C:\\\x88\xEA\x97\x97\x95\\\\viewer_c.exe", "C:\\\x88\xEA\x97\x97\x95\\",
     "C:\\\x88\xEA\x97\x97\x95\\\\viewer.properties", nullptr},
    {"C:\\apps\\\x95\\\x8E\xA6.exe", "C:\\apps", "C:\\apps\\\x95\\\x8E\xA6.properties", nullptr},
    {"C:\\apps\\\x95\\_c.exe", "C:\\apps", "C:\\apps\\\x95\\.properties", nullptr},
    {"C:\\apps\\\x95\\", "C:\\apps", "C:\\apps\\\x95\\.properties", nullptr},
    {"\x95\\viewer.exe", "\x95\\viewer.exe", "\x95\\viewer.properties", nullptr},
    {"C:\\apps\\x\x83_c.exe", "C:\\apps", "C:\\apps\\x\x83_c.properties", nullptr},
};

TEST(FileLocations, ATrailByteOf5CIsNoSeparator)
{
    for (const LocationCase& c : doubleByteCases) {
        SCOPED_TRACE(c.modulePath);
        char out[pathBufferCapacity];
        deriveWorkingDirectory(c.modulePath, out, shiftJisLeadBytes);
        EXPECT_EQ(std::string(c.workingDirectory), out);
        deriveConfigPath(c.modulePath, ExtensionScope::wholePath, out, shiftJisLeadBytes);
        EXPECT_EQ(std::string(c.configPath), out);
    }
    // Read byte by byte, 表's second byte would cut the folder.
    char out[pathBufferCapacity];
    deriveWorkingDirectory("C:\\apps\\\x95\\\x8E\xA6.exe", out, noLeadBytes);
    EXPECT_EQ(std::string("C:\\apps\\\x95"), out);
}

TEST(FileLocations, ThePlatformSetsTheScope)
{
#ifdef _WIN32
    EXPECT_EQ(ExtensionScope::wholePath, extensionScope());
#else
    EXPECT_EQ(ExtensionScope::fileName, extensionScope());
#endif
    for (const LocationCase& c : locationCases) {
        char expected[pathBufferCapacity];
        char out[pathBufferCapacity];
        deriveConfigPath(c.modulePath, extensionScope(), expected);
        deriveConfigPath(c.modulePath, out);
        EXPECT_STREQ(expected, out) << "module path: " << c.modulePath;
    }
}

TEST(FileLocations, LongestModulePathStillGetsItsSuffix)
{
    std::string modulePath = "C:\\" + std::string(modulePathCapacity - 1 - 3 - 4, 'a') + ".exe";
    ASSERT_EQ(modulePathCapacity - 1, modulePath.size());
    char out[pathBufferCapacity];
    for (ExtensionScope scope : {ExtensionScope::wholePath, ExtensionScope::fileName}) {
        deriveConfigPath(modulePath.c_str(), scope, out);
        EXPECT_EQ(modulePath.substr(0, modulePath.size() - 4) + ".properties", out);
    }
}

TEST(FileLocations, OnlyTheModulePathBufferIsEverRead)
{
    // An unterminated path is taken as far as the 512-byte buffer reaches.
    std::string overlong(900, 'b');
    char out[pathBufferCapacity];
    deriveWorkingDirectory(overlong.c_str(), out);
    EXPECT_EQ(std::string(modulePathCapacity - 1, 'b'), out);
    for (ExtensionScope scope : {ExtensionScope::wholePath, ExtensionScope::fileName}) {
        deriveConfigPath(overlong.c_str(), scope, out);
        EXPECT_EQ(std::string(modulePathCapacity - 1, 'b') + ".properties", out);
    }
}

}  // namespace
