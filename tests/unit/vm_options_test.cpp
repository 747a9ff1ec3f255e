// Option text -> VM option records, split in place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launch_settings.h"
#include "vm_options.h"

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

const SplitCase splitCases[] = {
    {"empty", "", {}},
    {"blanks and tabs only", " \t  \t", {}},
    {"run of blanks", "-Xa   -Xb", {"-Xa", "-Xb"}},
    {"leading blank", " -Da=1", {"-Da=1"}},
    {"trailing separators", "-Xa \t", {"-Xa"}},
    {"tab separates", "-Xa\t-Xb", {"-Xa", "-Xb"}},
    {"quoted stretch", "\"a b\"", {"\"a b\""}},
    {"quotes inside a word", "-Dx=\"a b\" -Dy='c\td'", {"-Dx=\"a b\"", "-Dy='c\td'"}},
    {"apostrophe closes a double quote", "\"a' b\"", {"\"a'", "b\""}},
    {"unbalanced quote", "-Da=\"x y\tz", {"-Da=\"x y\tz"}},
    {"lone apostrophe mid-word", "-Dit's a b", {"-Dit's a b"}},
    {"two quotes as a word", "a \"\" b", {"a", "\"\"", "b"}},
    {"CR and LF are word bytes", "a\rb c\nd", {"a\rb", "c\nd"}},
    {"high bytes are word bytes", "\xe4\xa0 \xff", {"\xe4\xa0", "\xff"}},
};

TEST(VmOptions, SplitTable)
{
    for (const SplitCase& c : splitCases) {
        std::vector<char> text(c.text.begin(), c.text.end());
        text.push_back('\0');
        JavaVMOption records[8];
        std::memset(records, 0x5a, sizeof records);
        int count = splitVmOptions(text.data(), records, 8);
        ASSERT_EQ(c.words.size(), static_cast<std::size_t>(count)) << c.name;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(c.words[i], records[i].optionString) << c.name << " word " << i;
            EXPECT_EQ(nullptr, records[i].extraInfo);
            // Words point into the text itself, in text order.
            EXPECT_GE(records[i].optionString, text.data());
            if (i > 0) {
                EXPECT_GT(records[i].optionString, records[i - 1].optionString);
            }
        }
        for (int i = count; i < 8; ++i) {
            EXPECT_EQ(nullptr, records[i].optionString) << c.name;
            EXPECT_EQ(nullptr, records[i].extraInfo) << c.name;
        }
        // Only separators outside quotes were overwritten.
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            if (text[i] != c.text[i]) {
                EXPECT_TRUE(text[i] == '\0' && (c.text[i] == ' ' || c.text[i] == '\t')) << c.name;
            }
        }
    }
}

std::string words(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? " -D" : "-D") + std::to_string(i);
    return text;
}

TEST(VmOptions, InitArgsForAFullList)
{
    std::memset(LaunchSettings::java_options, 0, sizeof LaunchSettings::java_options);
    std::string text = words(maxVmOptions);
    std::memcpy(LaunchSettings::java_options, text.data(), text.size());
    JavaVMOption records[maxVmOptions];
    buildVmOptions(records);
    EXPECT_EQ(JNI_VERSION_1_4, g_vmInitArgs.version);
    EXPECT_EQ(maxVmOptions, g_vmInitArgs.nOptions);
    EXPECT_EQ(records, g_vmInitArgs.options);
    EXPECT_EQ(JNI_TRUE, g_vmInitArgs.ignoreUnrecognized);
    EXPECT_STREQ("-D127", records[127].optionString);
}

TEST(VmOptions, EmptyTextStillPointsAtTheRecords)
{
    std::memset(LaunchSettings::java_options, 0, sizeof LaunchSettings::java_options);
    JavaVMOption records[maxVmOptions];
    buildVmOptions(records);
    EXPECT_EQ(0, g_vmInitArgs.nOptions);
    EXPECT_EQ(records, g_vmInitArgs.options);
    EXPECT_EQ(nullptr, records[0].optionString);
}

TEST(VmOptions, MoreWordsThanRecordsAreCountedNotWritten)
{
    std::vector<char> text;
    for (int i = 0; i < 2048; ++i) {
        text.push_back('w');
        text.push_back(' ');
    }
    text.back() = '\0';
    // A guard record behind the array shows any write past its end.
    JavaVMOption records[maxVmOptions + 1];
    records[maxVmOptions].optionString = nullptr;
    records[maxVmOptions].extraInfo = &records;
    EXPECT_EQ(2048, splitVmOptions(text.data(), records, maxVmOptions));
    EXPECT_EQ(nullptr, records[maxVmOptions].optionString);
    EXPECT_EQ(static_cast<void*>(&records), records[maxVmOptions].extraInfo);
    EXPECT_STREQ("w", records[maxVmOptions - 1].optionString);
}

}  // namespace
