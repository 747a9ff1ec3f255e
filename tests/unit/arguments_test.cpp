// Command-line arguments joining the option text, and the Linux tail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "command_tail.h"
#include "launch_settings.h"

namespace {

void setOptions(const std::string& text)
{
    std::memset(LaunchSettings::java_options, 0, sizeof LaunchSettings::java_options);
    std::memcpy(LaunchSettings::java_options, text.data(), text.size());
}

std::vector<char*> argv(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(&word[0]);
    pointers.push_back(nullptr);
    return pointers;
}

struct TailCase {
    std::string configured;
    std::string tail;
    std::string options;
};

const TailCase tailCases[] = {
    {"-Xmx1g", "", "-Xmx1g"},
    {"-Xmx1g", "-Da=1", "-Xmx1g -Da=1"},
    {"", "-Da=1", " -Da=1"},
    {"-Xmx1g", "\"a b\"  c ", "-Xmx1g \"a b\"  c "},
    {"-Xmx1g", " ", "-Xmx1g  "},
    {std::string(4093, 'o'), "x", std::string(4093, 'o') + " x"},
};

TEST(Arguments, CommandLineTailIsAppendedWhole)
{
    for (const TailCase& c : tailCases) {
        setOptions(c.configured);
        EXPECT_EQ(stepOk, appendCommandLine(c.tail.c_str()));
        EXPECT_EQ(c.options, LaunchSettings::java_options);
    }
}

struct ArgumentsCase {
    std::string configured;
    std::vector<std::string> words;  // argv, program name first
    std::string options;
};

const ArgumentsCase argumentsCases[] = {
    {"-Xmx1g", {"prog"}, "-Xmx1g"},
    {"-Xmx1g", {"prog", "a", "b", "c"}, "-Xmx1g a b c"},
    {"-Xmx1g", {"prog", ""}, "-Xmx1g "},
    {"-Xmx1g", {"prog", "a b", "\"q\""}, "-Xmx1g a b \"q\""},
    {"", {"prog", "-Da=1"}, " -Da=1"},
    {std::string(4093, 'o'), {"prog", "x"}, std::string(4093, 'o') + " x"},
    {std::string(4094, 'o'), {"prog", ""}, std::string(4094, 'o') + " "},
};

TEST(Arguments, EachArgumentFollowsOneBlank)
{
    for (ArgumentsCase c : argumentsCases) {
        setOptions(c.configured);
        std::vector<char*> pointers = argv(c.words);
        EXPECT_EQ(stepOk, appendArguments(static_cast<int>(c.words.size()), pointers.data()));
        EXPECT_EQ(c.options, LaunchSettings::java_options);
    }
}

TEST(Arguments, OverflowFailsWithoutPassingTheField)
{
    std::string full(4094, 'o');
    setOptions(full);
    EXPECT_NE(stepOk, appendCommandLine("x"));
    EXPECT_EQ(full, LaunchSettings::java_options);

    setOptions(std::string(4095, 'o'));
    EXPECT_NE(stepOk, appendCommandLine(" "));
    EXPECT_EQ(stepOk, appendCommandLine(""));

    setOptions("-Xmx1g");
    std::string huge(32766, 'h');
    EXPECT_NE(stepOk, appendCommandLine(huge.c_str()));
    EXPECT_NE(stepOk, appendCommandLine(nullptr));
    EXPECT_STREQ("-Xmx1g", LaunchSettings::java_options);

    // The arguments that fit stay; the one that does not is not cut in.
    std::vector<std::string> words = {"prog", "a", std::string(4090, 'b')};
    std::vector<char*> pointers = argv(words);
    EXPECT_NE(stepOk, appendArguments(3, pointers.data()));
    EXPECT_STREQ("-Xmx1g a", LaunchSettings::java_options);
}

struct CommandTailCase {
    std::vector<std::string> words;
    std::string tail;
};

const CommandTailCase commandTailCases[] = {
    {{"prog"}, ""},
    {{"prog", "-Xmx256m"}, "-Xmx256m"},
    {{"prog", "a", "b"}, "a b"},
    {{"prog", ""}, "\"\""},
    {{"prog", "a b"}, "\"a b\""},
    {{"prog", "a\tb", "c"}, "\"a\tb\" c"},
    {{"prog", "say=\"hi\""}, "say=\"hi\""},
    {{"prog", "", ""}, "\"\" \"\""},
};

TEST(CommandTail, LooksAsAWindowsTailWould)
{
    for (CommandTailCase c : commandTailCases) {
        std::vector<char*> pointers = argv(c.words);
        char out[64];
        EXPECT_TRUE(buildCommandTail(static_cast<int>(c.words.size()), pointers.data(), out, sizeof out));
        EXPECT_EQ(c.tail, out);
    }
}

TEST(CommandTail, OverflowIsRefusedAtTheExactEdge)
{
    char out[8];
    std::vector<std::string> fits = {"prog", "abc", "d f"};  // abc "d f" = 9 > 7
    std::vector<char*> pointers = argv(fits);
    EXPECT_FALSE(buildCommandTail(3, pointers.data(), out, sizeof out));
    EXPECT_STREQ("", out);
    std::vector<std::string> exact = {"prog", "abc", "def"};  // 7 bytes
    pointers = argv(exact);
    EXPECT_TRUE(buildCommandTail(3, pointers.data(), out, sizeof out));
    EXPECT_STREQ("abc def", out);
    std::vector<std::string> over = {"prog", "abc", "defg"};
    pointers = argv(over);
    EXPECT_FALSE(buildCommandTail(3, pointers.data(), out, sizeof out));
}

}  // namespace
