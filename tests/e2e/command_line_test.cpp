// How each build's command line becomes option text. The windowed build
// appends its raw command-line tail, the console build each argument as the
// C runtime split it. A configured value ending in an open apostrophe keeps
// everything appended in one word, so the appended bytes show exactly.
#include <gtest/gtest.h>

#include "launch_folder.h"

namespace {

struct CommandLineCase {
    const char* name;
    Build build;
    std::string configured;
    std::string commandLine;  // on Windows; %P is the quoted program path, %U the unquoted
    std::vector<std::string> arguments;  // on Linux
    std::vector<std::string> words;
};

void runCases(const LaunchFolder& folder, const std::vector<CommandLineCase>& cases)
{
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + buildName(c.build) + ")");
        writeConfiguration(folder, configuration(standinVm(), c.configured, "Main"));
#ifdef _WIN32
        std::string line = c.commandLine;
        std::size_t at = line.find("%P");
        if (at != std::string::npos)
            line.replace(at, 2, "\"" + folder.program(c.build) + "\"");
        at = line.find("%U");
        if (at != std::string::npos)
            line.replace(at, 2, folder.program(c.build));
        ProgramRun run = launchCommandLine(folder, c.build, line);
#else
        ProgramRun run = launch(folder, c.build, c.arguments);
#endif
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(folder) + vmCreated(c.words) + mainRan("Main"));
    }
}

#ifdef _WIN32

TEST(CommandLine, WindowedBuildAppendsTheRawTail)
{
    LaunchFolder folder = makeLaunchFolder(" with blanks");
    runCases(folder, {
        {"quoted program path, two blanks, -Xmx256m", Build::windowed, "-Dtail='",
         "%P  -Xmx256m", {}, {"-Dtail=' -Xmx256m"}},
        {"quoted argument holding a blank", Build::windowed, "-Dc",
         "%P \"-Da=b c\"", {}, {"-Dc", "\"-Da=b c\""}},
        {"program name and blanks only", Build::windowed, "-Dtail='",
         "viewer.exe   ", {}, {"-Dtail='"}},
        {"program name only", Build::windowed, "-Dtail='", "viewer.exe", {}, {"-Dtail='"}},
        {"trailing blanks and backslashes stay", Build::windowed, "-Dtail='",
         "viewer.exe a\\b  ", {}, {"-Dtail=' a\\x5Cb  "}},
        // The escaped quote stays, and closes the stretch the apostrophe opened.
        {"backslash and quote stay", Build::windowed, "-Dc", "viewer.exe a\\\"b c",
         {}, {"-Dc", "a\\x5C\"b c"}},
        {"empty argument", Build::windowed, "-Dtail='", "viewer.exe \"\"", {},
         {"-Dtail=' \"\""}},
    });
}

// Started unquoted, as a script or a Run key starts it: a byte of 0xFC (ü in
// code page 1252) in the folder name belongs to the program name.
TEST(CommandLine, UnquotedProgramInAnAccentedFolder)
{
    LaunchFolder folder = makeLaunchFolder("_B\xFCro");
    runCases(folder, {
        {"windowed", Build::windowed, "-Dc", "%U -Dx=1", {}, {"-Dc", "-Dx=1"}},
        {"windowed, tail in quotes", Build::windowed, "-Dc", "%U \"-Dx=1 2\"", {},
         {"-Dc", "\"-Dx=1 2\""}},
        {"console", Build::console, "-Dc", "%U -Dx=1", {}, {"-Dc", "-Dx=1"}},
    });
}

TEST(CommandLine, ConsoleBuildAppendsTheArgumentsTheRuntimeSplit)
{
    LaunchFolder folder = makeLaunchFolder(" with blanks");
    runCases(folder, {
        {"quoted program path, two blanks, -Xmx256m", Build::console, "-Dtail='",
         "%P  -Xmx256m", {}, {"-Dtail=' -Xmx256m"}},
        {"quoted argument holding a blank", Build::console, "-Dc",
         "%P \"-Da=b c\"", {}, {"-Dc", "-Da=b", "c"}},
        {"program name and blanks only", Build::console, "-Dtail='",
         "viewer_c.exe   ", {}, {"-Dtail='"}},
        {"escaped quote", Build::console, "-Dc", "viewer_c.exe a\\\"b", {}, {"-Dc", "a\"b"}},
        {"empty argument adds a lone blank", Build::console, "-Dtail='",
         "viewer_c.exe \"\"", {}, {"-Dtail=' "}},
        {"empty argument adds no word", Build::console, "-Dc", "viewer_c.exe \"\"", {}, {"-Dc"}},
        {"three arguments", Build::console, "-Dtail='", "viewer_c.exe  x   y z", {},
         {"-Dtail=' x y z"}},
    });
}

#else

// Linux hands over argv only; the windowed build rebuilds a Windows-like tail.
TEST(CommandLine, WindowedBuildRebuildsTheTailFromItsArguments)
{
    LaunchFolder folder = makeLaunchFolder(" with blanks");
    runCases(folder, {
        {"argument holding a blank arrives quoted", Build::windowed, "-Dc", "",
         {"-Da=b c"}, {"-Dc", "\"-Da=b c\""}},
        {"argument holding a tab arrives quoted", Build::windowed, "-Dc", "",
         {"-Da=b\tc"}, {"-Dc", "\"-Da=b\\x09c\""}},
        {"no arguments append nothing", Build::windowed, "-Dtail='", "", {}, {"-Dtail='"}},
        {"arguments joined by one blank", Build::windowed, "-Dtail='", "", {"x", "y", "z"},
         {"-Dtail=' x y z"}},
        {"empty argument arrives as two quotes", Build::windowed, "-Dtail='", "", {""},
         {"-Dtail=' \"\""}},
    });
}

TEST(CommandLine, ConsoleBuildAppendsEachArgument)
{
    LaunchFolder folder = makeLaunchFolder(" with blanks");
    runCases(folder, {
        {"argument holding a blank becomes two words", Build::console, "-Dc", "",
         {"-Da=b c"}, {"-Dc", "-Da=b", "c"}},
        {"no arguments append nothing", Build::console, "-Dtail='", "", {}, {"-Dtail='"}},
        {"empty argument adds a lone blank", Build::console, "-Dtail='", "", {""},
         {"-Dtail=' "}},
        {"empty argument adds no word", Build::console, "-Dc", "", {""}, {"-Dc"}},
        {"three arguments", Build::console, "-Dtail='", "", {"x", "y", "z"},
         {"-Dtail=' x y z"}},
    });
}

#endif

}  // namespace
