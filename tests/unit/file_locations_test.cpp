// Module path -> working directory and configuration path.
#include <gtest/gtest.h>

#include <string>

#include "file_locations.h"

namespace {

struct LocationCase {
    const char* modulePath;
    const char* workingDirectory;
    const char* configPath;
};

const LocationCase locationCases[] = {
    {"D:\\apps\\viewer\\viewer.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.properties"},
    {"D:\\apps\\viewer\\viewer_c.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.properties"},
    {"D:\\apps\\viewer\\viewer_cc.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer_cc.properties"},
    {"D:\\apps\\viewer\\viewer.old.exe", "D:\\apps\\viewer", "D:\\apps\\viewer\\viewer.old.properties"},
    {"D:\\apps/viewer/viewer.exe", "D:\\apps/viewer", "D:\\apps/viewer/viewer.properties"},
    {"D:\\apps\\my.tools\\viewer", "D:\\apps\\my.tools", "D:\\apps\\my.properties"},
    {"D:\\viewer.exe", "D:", "D:\\viewer.properties"},
    {"", "", ".properties"},
    // An underscore as the file name's first byte still triggers the second cut.
    {"D:\\apps\\_c.exe", "D:\\apps", "D:\\apps\\.properties"},
    // The byte two places before the full stop must be the underscore itself.
    {"D:\\apps\\a_.exe", "D:\\apps", "D:\\apps\\a_.properties"},
    {"D:\\apps\\_.exe", "D:\\apps", "D:\\apps\\_.properties"},
    // Position 0 is never examined, neither for a separator nor a full stop.
    {"\\viewer", "\\viewer", "\\viewer.properties"},
    {".exe", ".exe", ".exe.properties"},
    {"_c.exe", "_c.exe", ".properties"},
    {"viewer.exe", "viewer.exe", "viewer.properties"},
    {"/opt/app/viewer_c.bin", "/opt/app", "/opt/app/viewer.properties"},
    {"/viewer", "/viewer", "/viewer.properties"},
};

TEST(FileLocations, ModulePathTable)
{
    for (const LocationCase& c : locationCases) {
        char out[pathBufferCapacity];
        deriveWorkingDirectory(c.modulePath, out);
        EXPECT_STREQ(c.workingDirectory, out) << "module path: " << c.modulePath;
        deriveConfigPath(c.modulePath, out);
        EXPECT_STREQ(c.configPath, out) << "module path: " << c.modulePath;
    }
}

TEST(FileLocations, LongestModulePathStillGetsItsSuffix)
{
    std::string modulePath = "C:\\" + std::string(modulePathCapacity - 1 - 3 - 4, 'a') + ".exe";
    ASSERT_EQ(modulePathCapacity - 1, modulePath.size());
    char out[pathBufferCapacity];
    deriveConfigPath(modulePath.c_str(), out);
    EXPECT_EQ(modulePath.substr(0, modulePath.size() - 4) + ".properties", out);
}

TEST(FileLocations, OnlyTheModulePathBufferIsEverRead)
{
    // An unterminated path is taken as far as the 512-byte buffer reaches.
    std::string overlong(900, 'b');
    char out[pathBufferCapacity];
    deriveWorkingDirectory(overlong.c_str(), out);
    EXPECT_EQ(std::string(modulePathCapacity - 1, 'b'), out);
    deriveConfigPath(overlong.c_str(), out);
    EXPECT_EQ(std::string(modulePathCapacity - 1, 'b') + ".properties", out);
}

}  // namespace
