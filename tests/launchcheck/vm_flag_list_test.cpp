// The VM's list of its flags, as the dry run reads it off the child's
// output, and the flag words it then names as unknown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vm_flags.h"

namespace {

bool take(const std::string& line, bool asked = true)
{
    return takeFlagListLine(line.data(), line.size(), asked);
}

void note(const std::string& word)
{
    noteFlagWord(word.data(), word.size());
}

std::string unknown()
{
    char out[256];
    bool any = unknownFlagWords(out, sizeof out);
    return (any ? "unknown: " : "none: ") + std::string(out);
}

TEST(VmFlagList, ReadsTheList)
{
    resetFlagList();
    EXPECT_FALSE(take("Current directory: /tmp"));
    EXPECT_FALSE(flagListSeen());
    EXPECT_TRUE(take("[Global flags]"));
    // HotSpot 17's lines, the type right-aligned; an older VM's ":=" for a
    // flag set on the command line.
    EXPECT_TRUE(take("     bool UseSerialGC                              = true                {product} {command line}"));
    EXPECT_TRUE(take("ccstrlist CompileCommand                           =                     {product} {default}"));
    EXPECT_TRUE(take("    uintx MaxHeapFreeRatio                        := 70                  {manageable}"));
    EXPECT_TRUE(take("    ccstr ErrorFile                                =                     {product} {default}"));
    // A line of another form ends the list: it is the VM's own output.
    EXPECT_FALSE(take("hello"));
    EXPECT_FALSE(take("     bool LaterLine                                = true"));
    EXPECT_TRUE(flagListSeen());
    for (const char* word : {"-XX:+UseSerialGC", "-XX:CompileCommand=", "-XX:MaxHeapFreeRatio=70",
                             "-XX:ErrorFile:=crash.log", "-XX:+LaterLine", "-XX:+Use", "-XX:#+X"})
        note(word);
    EXPECT_EQ(unknown(), "unknown: -XX:+LaterLine -XX:+Use");
    resetFlagList();
    EXPECT_FALSE(flagListSeen());
    EXPECT_EQ(unknown(), "none: ");
}

TEST(VmFlagList, AskedOrGiven)
{
    // Given by the launcher's own options, the list is the VM's output too.
    resetFlagList();
    EXPECT_FALSE(take("[Global flags]", false));
    EXPECT_FALSE(take("     bool UseSerialGC = true {product} {default}", false));
    note("-XX:-UseSerialGC");
    EXPECT_EQ(unknown(), "none: ");
    // Words past the buffer are not named, never cut.
    resetFlagList();
    take("[Global flags]");
    for (int i = 0; i < 40; ++i)
        note("-XX:+NoSuchFlagNumber" + std::to_string(i));
    char small[24];
    EXPECT_TRUE(unknownFlagWords(small, sizeof small));
    EXPECT_STREQ(small, "-XX:+NoSuchFlagNumber0");
    // Words that fill the 64 KiB they are kept in to the byte are all named;
    // one more byte is not kept.
    resetFlagList();
    take("[Global flags]");
    const std::string word = "-XX:NoSuch=" + std::string(1012, 'v');  // 1024 bytes kept
    for (int i = 0; i < 64; ++i)
        note(word);
    note("-XX:+Past");
    std::vector<char> all(70000);
    EXPECT_TRUE(unknownFlagWords(all.data(), all.size()));
    std::string named(all.data());
    std::size_t count = 0;
    for (std::size_t at = 0; (at = named.find("-XX:NoSuch=", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 64u);
    EXPECT_EQ(named.find("Past"), std::string::npos);
}

}  // namespace
