// The option records JNI_CreateJavaVM receives, byte for byte, from the
// configured option text and the launcher's arguments, for both builds.
// Arguments here hold no blank, tab or quote, so both builds append them alike.
#include <gtest/gtest.h>

#include "launch_folder.h"

namespace {

// One row of the table below: the option text written to the configuration, the arguments passed
// on the command line, and the words expected once both are joined and split.
struct OptionCase {
    const char* name;
    std::string configured;
    std::vector<std::string> arguments;
    // Tabs, control bytes, high bytes and backslashes are expected in escaped form, so a tab
    // inside quotes is the four characters \x09 here and one backslash is \x5C. Quotes stay part
    // of the word.
    std::vector<std::string> words;  // as the stand-in prints them
};

// Returns count distinct words joined by single blanks and appends the same words to the caller's
// list, so text and expectation cannot drift apart. A count of 3 gives "-Dw0 -Dw1 -Dw2". The list
// is not cleared, so callers pass an empty one.
std::string numberedWords(int count, std::vector<std::string>& words)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        words.push_back("-Dw" + std::to_string(i));
        text += (i ? " " : "") + words.back();
    }
    return text;
}

class VmOptions : public ::testing::TestWithParam<Build> {};

TEST_P(VmOptions, RecordsHoldTheWordsOfTheOptionText)
{
    // Either quote character opens a stretch and either one closes it, which the mixed rows pin
    // down: in "-Da=x' y" the apostrophe ends the stretch, so the blank after it separates.
    // Arguments are joined on before the split, so a quote left open in the configured text
    // swallows them into one word.
    const OptionCase cases[] = {
        {"empty text", "", {}, {}},
        {"blanks and tabs only", " \t  \t ", {}, {}},
        {"run of three blanks", "-Da   -Db", {}, {"-Da", "-Db"}},
        {"tab separates", "-Da\t-Db", {}, {"-Da", "-Db"}},
        {"blanks at both ends", "  -Da  ", {}, {"-Da"}},
        {"empty configured value and an argument", "", {"-Dx"}, {"-Dx"}},
        {"double-quoted stretch", "\"a b\" -Dq=\"c\td\"", {}, {"\"a b\"", "-Dq=\"c\\x09d\""}},
        {"apostrophe stretch", "-Dp='x  y' z", {}, {"-Dp='x  y'", "z"}},
        {"apostrophe closes a double quote", "\"-Da=x' y\"", {}, {"\"-Da=x'", "y\""}},
        {"double quote closes an apostrophe", "'-Da=x\" y'", {}, {"'-Da=x\"", "y'"}},
        {"unbalanced quote runs to the end", "-Da -Db=\"x y\t z", {}, {"-Da", "-Db=\"x y\\x09 z"}},
        {"lone apostrophe inside a word", "-Dit's a  b", {}, {"-Dit's a  b"}},
        {"unbalanced quote takes the arguments in", "-Db='x", {"-Dy", "-Dz"}, {"-Db='x -Dy -Dz"}},
        {"two double quotes as a word", "-Da \"\" -Db", {}, {"-Da", "\"\"", "-Db"}},
        {"two apostrophes as a word", "-Da '' -Db", {}, {"-Da", "''", "-Db"}},
        {"control and high bytes are word bytes", "-Dn=caf\xE9 -D\x01x\x7F", {},
         {"-Dn=caf\\xE9", "-D\\x01x\\x7F"}},
        {"backslashes stay", "-Dp=C:\\dir\\ -Dq", {}, {"-Dp=C:\\x5Cdir\\x5C", "-Dq"}},
        {"configured first, arguments last", "-Dc=1 -Dc=2", {"-Da=1", "-Da=2", "-Da=3"},
         {"-Dc=1", "-Dc=2", "-Da=1", "-Da=2", "-Da=3"}},
    };
    // All rows share this folder, so each must write its configuration before it launches.
    LaunchFolder folder = makeLaunchFolder();
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfiguration(folder, configuration(standinVm(), c.configured, "Main"));
        ProgramRun run = launch(folder, GetParam(), c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated(c.words) + mainRan("Main"));
    }
}

// A value ends at the first CR or LF of the file, so those bytes only come
// in through the arguments, where they are word bytes like any other.
TEST_P(VmOptions, CarriageReturnAndLineFeedAreWordBytes)
{
    LaunchFolder folder = makeLaunchFolder();
    // Written out by hand to put a CR inside the value. The options end there, so -Da is expected
    // and -Db is not.
    writeConfiguration(folder, "java_jvmpath=" + standinVm() + "\njava_options=-Da\r-Db\n" +
                                   "java_mainclass=Main\n");
    ProgramRun run = launch(folder, GetParam(), {"-Dx\ry", "-Dz\n"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                              vmCreated({"-Da", "-Dx\\x0Dy", "-Dz\\x0A"}) + mainRan("Main"));
}

TEST_P(VmOptions, ExactlyOneHundredTwentyEightWordsAreAllPassed)
{
    LaunchFolder folder = makeLaunchFolder();
    // The limit counts the joined list: 128 configured words reach it alone, 127 reach it with one
    // argument.
    for (int configuredWords : {128, 127}) {
        SCOPED_TRACE(configuredWords);
        std::vector<std::string> words;
        std::string text = numberedWords(configuredWords, words);
        std::vector<std::string> arguments;
        if (configuredWords == 127) {
            arguments.push_back("-Dlast");
            words.push_back("-Dlast");
        }
        writeConfiguration(folder, configuration(standinVm(), text, "Main"));
        ProgramRun run = launch(folder, GetParam(), arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated(words) + mainRan("Main"));
    }
}

// More words than records: the VM is never created with a shortened list.
TEST_P(VmOptions, MoreThanOneHundredTwentyEightWordsAreRefusedBeforeTheVmIsCalled)
{
    LaunchFolder folder = makeLaunchFolder();
    // 129 is too many from the configuration alone, and 128 becomes too many through the one
    // argument. 300 words take 1989 bytes, well inside the 4095 of the option text, so the word
    // count is what refuses them.
    for (int configuredWords : {129, 128, 300}) {
        SCOPED_TRACE(configuredWords);
        std::vector<std::string> words;
        std::string text = numberedWords(configuredWords, words);
        std::vector<std::string> arguments;
        if (configuredWords == 128)
            arguments.push_back("-Dextra");
        writeConfiguration(folder, configuration(standinVm(), text, "Main"));
        ProgramRun run = launch(folder, GetParam(), arguments);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + cannotCreateJvm());
    }
}

// Runs every test above once per build, with the build's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(BothBuilds, VmOptions, ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
