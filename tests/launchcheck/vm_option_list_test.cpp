// The VM the tests run with, asked for the options it knows: each -XX
// flag (switches, numbers and strings), module option and -X option of HotSpot's own
// lists, and each option the Windows test VM's library reads, must have a
// row in the dry run's table (left out or kept, with its reason). A newer
// VM that brings one the table has never seen fails here, as a made-up one
// added to the list shows.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "left_out_options.h"
#include "option_review.h"
#include "test_support.h"

namespace {

bool classified(const std::string& word)
{
    return optionRow(word.c_str()) >= 0;
}

#ifndef _WIN32
// The option review's verdict on one word alone.
OptionVerdict reviewed(const std::string& word)
{
    JavaVMOption option = {const_cast<char*>(word.c_str()), nullptr};
    WordReview review[1];
    OptionReview whole;
    reviewOptions(&option, 1, ':', review, whole);
    return review[0].verdict;
}

// -XX:+PrintFlagsFinal's lines: "TYPE NAME = VALUE {KIND} {ORIGIN}". Each
// flag, switches and numbers too, in every spelling its type takes, must
// have its own row: the row that takes words of a form HotSpot sets
// nothing from ("-XX:") does not count.
std::vector<std::string> unclassifiedFlags(const std::string& flagList)
{
    std::vector<std::string> missing;
    std::istringstream lines(flagList);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string type, name, equals;
        fields >> type >> name >> equals;
        if (equals != "=" && equals != ":=")
            continue;
        std::vector<std::string> spellings;
        if (type == "bool")
            spellings = {"-XX:+" + name, "-XX:-" + name};
        else if (type == "ccstr" || type == "ccstrlist")
            spellings = {"-XX:" + name + "=x", "-XX:" + name + ":=x"};
        else
            spellings = {"-XX:" + name + "=1"};
        for (const std::string& word : spellings) {
            int row = optionRow(word.c_str());
            if (row < 0 || std::string(rowOption(row)) == "-XX:")
                missing.push_back(word);
        }
    }
    return missing;
}

// The java command's help: each option spelt with two dashes, and each -X
// option, cut before its value's <placeholder>. An option the table does
// not name counts unless the option review knows it as the java command's
// own, which the VM never receives.
std::vector<std::string> unclassifiedHelpOptions(const std::string& help)
{
    std::vector<std::string> missing;
    std::istringstream words(help);
    std::string word;
    while (words >> word) {
        bool twoDashes = word.compare(0, 2, "--") == 0 && word.size() > 2 && word[2] != '-';
        bool extra = word.compare(0, 2, "-X") == 0 && word.size() > 2;
        if (!twoDashes && !extra)
            continue;
        word = word.substr(0, word.find_first_of("<[,"));
        if (word.size() <= 2)
            continue;
        if (classified(word) || classified(word + "=x") ||
            reviewed(word) == OptionVerdict::javaCommandOnly ||
            reviewed(word + "=x") == OptionVerdict::javaCommandOnly)
            continue;
        missing.push_back(word);
    }
    return missing;
}

#else
// The NUL-ended texts of the Windows test VM's library that name what it
// reads: properties (avian.*, java.*, sun.*, with or without '=') and the
// -X class path options. A property is given as -DNAME=VALUE.
std::vector<std::string> unclassifiedLibraryOptions(const std::string& library)
{
    std::vector<std::string> missing;
    std::set<std::string> seen;
    std::size_t start = 0;
    while (start < library.size()) {
        std::size_t end = library.find('\0', start);
        if (end == std::string::npos)
            end = library.size();
        std::string text = library.substr(start, end - start);
        start = end + 1;
        bool lowerAndDots = !text.empty();
        for (char c : text)
            lowerAndDots = lowerAndDots && ((c >= 'a' && c <= 'z') || c == '.' || c == '/' ||
                                            c == '=' || c == ':');
        if (!lowerAndDots)
            continue;
        std::string word;
        if (text.compare(0, 13, "bootclasspath") == 0 && text.back() == ':')
            word = "-X" + text;
        for (const char* family : {"avian.", "java.", "sun."}) {
            if (text.compare(0, std::string(family).size(), family) == 0 &&
                text.find(':') == std::string::npos)
                word = "-D" + text.substr(0, text.find('=')) + "=";
        }
        if (word.empty() || !seen.insert(word).second)
            continue;
        if (!classified(word + "x"))
            missing.push_back(word);
    }
    return missing;
}
#endif

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += word + " ";
    return text;
}

#ifndef _WIN32
// HotSpot's flag list, through the launcher itself: the VM prints it as it
// is created (the main class is absent, which does not matter here).
std::string hotSpotFlagList()
{
    std::string folder = makeScratchFolder("vm_option_list");
    std::string launcher = joinPath(folder, "conlauncher");
    copyFile(CONLAUNCHER, launcher);
    writeFile(joinPath(folder, "conlauncher.properties"),
              std::string("java_jvmpath=") + OWN_VM +
                  "\njava_options=-XX:+UnlockDiagnosticVMOptions -XX:+UnlockExperimentalVMOptions "
                  "-XX:+PrintFlagsFinal\njava_mainclass=NoSuchClass\n");
    ProgramRun run = runProgram(launcher, {}, folder);
    return run.output;
}

TEST(VmOptionList, HotSpotFlags)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM for this flavour (the sanitizers)";
    std::string flags = hotSpotFlagList();
    // A list the VM did not print would pass anything.
    ASSERT_NE(flags.find("ccstr SharedArchiveFile"), std::string::npos) << flags;
    ASSERT_NE(flags.find("bool PrintSignatureHandlers"), std::string::npos) << flags;
    EXPECT_EQ(joined(unclassifiedFlags(flags)), "");
    // A flag the table has never seen fails the list, whatever its type.
    const std::string tail = "                        =       {product} {default}\n";
    EXPECT_EQ(joined(unclassifiedFlags(flags + "    ccstr MadeUpArchivePath" + tail)),
              "-XX:MadeUpArchivePath=x -XX:MadeUpArchivePath:=x ");
    EXPECT_EQ(joined(unclassifiedFlags(flags + "     bool MadeUpDumpAtStart" + tail)),
              "-XX:+MadeUpDumpAtStart -XX:-MadeUpDumpAtStart ");
    EXPECT_EQ(joined(unclassifiedFlags(flags + "     intx MadeUpLimit" + tail)),
              "-XX:MadeUpLimit=1 ");
    // So does one the table names with another type.
    EXPECT_EQ(joined(unclassifiedFlags(flags + "    ccstr PrintAssembly" + tail)),
              "-XX:PrintAssembly=x -XX:PrintAssembly:=x ");
}

TEST(VmOptionList, HotSpotModuleAndExtraOptions)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM for this flavour (the sanitizers)";
    std::string folder = makeScratchFolder("vm_option_help");
    ProgramRun help = runProgram(JAVA_PROGRAM, {"--help"}, folder);
    ProgramRun extra = runProgram(JAVA_PROGRAM, {"--help-extra"}, folder);
    std::string both = help.output + extra.output;
    ASSERT_NE(both.find("--patch-module"), std::string::npos) << both;
    ASSERT_NE(both.find("--upgrade-module-path"), std::string::npos) << both;
    EXPECT_EQ(joined(unclassifiedHelpOptions(both)), "");
    EXPECT_EQ(joined(unclassifiedHelpOptions(both + "    --made-up-module-source <module>\n")),
              "--made-up-module-source ");
}
#else
TEST(VmOptionList, WindowsVmOptions)
{
    if (std::string(OWN_VM).empty())
        GTEST_SKIP() << "no real VM for this flavour (WINDOWS_TEST_VM unset)";
    std::string library = readFile(buildTreePath(OWN_VM));
    ASSERT_NE(library.find(std::string("avian.bootstrap=") + '\0'), std::string::npos);
    EXPECT_EQ(joined(unclassifiedLibraryOptions(library)), "");
    std::string madeUp = library + '\0' + "avian.class.cache=" + '\0';
    EXPECT_EQ(joined(unclassifiedLibraryOptions(madeUp)), "-Davian.class.cache= ");
}
#endif

}  // namespace
