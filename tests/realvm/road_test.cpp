// The road of a typical use, with the real VM: the windowed launcher starts
// the application, whose window thread asks the dictionary to look words up
// through QuerySorvikAction.win32QuerySorvik, the bridge loaded by the VM
// from beside the launcher. The dictionary is the bridge tests' stand-in
// (tests/bridge/dictionary_standin.cpp), which logs what it receives:
//   start <pid> <window> <published> <command line in hex> ...
//   copydata <pid> <dwData> <cbData> <bytes in hex>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shipped_folder.h"
#include "standin_log.h"

namespace {

class RealVmRoad : public ::testing::Test {
protected:
    ShippedFolder shipped;
    // The dictionary's folder and program path hold no blank, so that the
    // start command line reads the same however the bridge spells it.
    std::string dictionaryFolder, logPath, dictionary, other;

    void SetUp() override
    {
        shipped = makeShippedFolder();
        dictionaryFolder = makeScratchFolder(std::string("dictionary-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        logPath = joinPath(dictionaryFolder, "log");
        dictionary = joinPath(dictionaryFolder, "d.exe");
        other = joinPath(dictionaryFolder, "o.exe");
        copyFile(buildTreePath(DICTIONARY_STANDIN), dictionary);
        copyFile(buildTreePath(DICTIONARY_STANDIN), other);
        ASSERT_EQ(dictionary.find(' '), std::string::npos) << "the scratch folder's path holds a blank";
        // Inherited by the launcher, and by a dictionary the bridge starts.
        SetEnvironmentVariableA("SORVIK_STANDIN_LOG", logPath.c_str());
        ASSERT_FALSE(dictionaryMappingExists()) << "a mapping of an earlier run is still there";
    }

    void TearDown() override
    {
        closeStandins();
        EXPECT_FALSE(dictionaryMappingExists()) << "the mapping outlived its stand-ins";
    }

    // The application queries the words of the command line's road.words,
    // naming the dictionary as program does (the path of d.exe when empty).
    void configure(const std::string& program)
    {
        writeConfiguration(shipped,
                           std::string(baseOptions) + " -Droad.dictionary=" +
                               (program.empty() ? dictionary : program),
                           "org.example.shipped.RoadApp");
    }

    std::vector<LogRecord> records(const std::string& kind) const
    {
        return readStandinLog(logPath, kind);
    }

    LogRecord waitForStart(size_t count) const { return ::waitForStart(logPath, count); }

    // Starts a stand-in that publishes its window; returns once it has.
    LogRecord runStandin(const std::string& program)
    {
        return ::runStandin(logPath, program, "window", dictionaryFolder);
    }

    void closeStandins() { ::closeStandins(logPath); }

    // The road itself: the windowed launcher with this command line, which
    // must end as the application ends, with status 0 and only its line.
    std::string runApplication(const std::string& tail, const std::string& program = "")
    {
        configure(program);
        ProgramRun run = launch(shipped, Build::windowed, tail);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, currentDirectoryLine(shipped));
        return applicationFile(shipped, "road.txt");
    }
};

// What the query of word handed back, from the application's line
// "<word> <value>"; -1 when there is no such line.
long handedBack(const std::string& roadText, const std::string& word)
{
    const std::string lines = "\n" + roadText;
    const size_t at = lines.find("\n" + word + " ");
    if (at == std::string::npos)
        return -1;
    return std::strtol(lines.c_str() + at + word.size() + 2, nullptr, 10);
}

TEST_F(RealVmRoad, RunningDictionaryGetsEveryWordOnceFromEightThreads)
{
    const LogRecord running = runStandin(dictionary);
    const int threads = 8, each = 40;

    const std::string road = runApplication("-Droad.words=hello,LONG -Droad.threads=" +
                                            std::to_string(threads) + " -Droad.each=" +
                                            std::to_string(each));

    // BringWindowToTop's TRUE for each word sent; 0 for 300 bytes, sent nowhere.
    EXPECT_EQ(road, "hello 1\nLONG 0\nthreads: " + std::to_string(threads * each) +
                        " queries handed back 1\n");
    std::vector<std::string> expected = {"hello"};
    for (int t = 0; t < threads; ++t) {
        for (int n = 0; n < each; ++n)
            expected.push_back("t" + std::to_string(t) + "-" + std::to_string(n));
    }
    std::vector<std::string> received;
    for (const LogRecord& record : records("copydata")) {
        EXPECT_EQ(record.pid, running.pid);
        EXPECT_EQ(record.dwData, 0u);
        EXPECT_EQ(record.cbData, record.bytes.size());
        received.push_back(record.bytes);
    }
    // The first word came alone, before any thread started.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "hello");
    std::sort(expected.begin(), expected.end());
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, expected) << "words lost, doubled or cut";
    EXPECT_EQ(records("start").size(), 1u) << "a query started the program as well";
}

TEST_F(RealVmRoad, WithoutTheDictionaryItIsStartedWithTheWord)
{
    // The long word first, while nothing runs: it must start nothing either.
    const std::string road = runApplication("-Droad.words=LONG,hello");

    EXPECT_GT(handedBack(road, "hello"), 31) << road << "not a successful WinExec's value";
    EXPECT_EQ(road, "LONG 0\nhello " + std::to_string(handedBack(road, "hello")) + "\n");
    EXPECT_EQ(waitForStart(1).bytes, dictionary + " hello");
    Sleep(500);
    EXPECT_EQ(records("start").size(), 1u);
    EXPECT_TRUE(records("copydata").empty());
}

TEST_F(RealVmRoad, TheRunningDictionaryGetsTheWordsHoweverTheApplicationNamesIt)
{
    char path[32767];
    const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    ASSERT_LT(length, sizeof path);
    const std::string withDictionary = std::string(path, length) + ";" + dictionaryFolder;
    struct Row {
        const char* name;
        std::string program;
        bool onPath;
    } rows[] = {
        {"without .exe", joinPath(dictionaryFolder, "d"), false},
        {"bare name on PATH", "d.exe", true},
        {"bare name without .exe on PATH", "d", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Inherited by the launcher: the bridge searches the application's PATH.
        SetEnvironmentVariableA("PATH", row.onPath ? withDictionary.c_str() : path);
        const LogRecord running = runStandin(dictionary);

        const std::string road = runApplication("-Droad.words=hello,again", row.program);

        SetEnvironmentVariableA("PATH", path);
        EXPECT_EQ(road, "hello 1\nagain 1\n");
        std::vector<std::string> received;
        for (const LogRecord& record : records("copydata")) {
            EXPECT_EQ(record.pid, running.pid);
            received.push_back(record.bytes);
        }
        EXPECT_EQ(received, (std::vector<std::string>{"hello", "again"}));
        EXPECT_EQ(records("start").size(), 1u) << "a query started the program as well";
        closeStandins();
        DeleteFileA(logPath.c_str());
        DeleteFileA(joinPath(shipped.folder, "road.txt").c_str());
    }
}

TEST_F(RealVmRoad, AnotherProgramsWindowReceivesNothing)
{
    const LogRecord foreign = runStandin(other);

    const std::string road = runApplication("-Droad.words=hello");

    EXPECT_GT(handedBack(road, "hello"), 31) << road << "not a successful WinExec's value";
    const LogRecord started = waitForStart(2);
    EXPECT_NE(started.pid, foreign.pid);
    EXPECT_EQ(started.bytes, dictionary + " hello");
    EXPECT_TRUE(records("copydata").empty()) << "the other program got the word";
}

}  // namespace
