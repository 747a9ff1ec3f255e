// Hostile input, end to end: the real launchers in scratch folders with the
// stand-in VM, handed configurations, arguments, command lines and paths at
// and past every limit they have. Each row states what is tried, the exit
// status and every byte printed; nothing may ever reach standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <stdexcept>

#include "launch_folder.h"
#include "long_paths.h"

namespace {

// One input and what the launch must do with it.
struct Row {
    std::string name;
    std::string configuration;
    int status;
    // Printed after the current-directory line. Status 1 rows leave it
    // empty: their message names the row's own configuration path.
    std::string report;
    std::vector<std::string> arguments;
    std::string commandLine;  // Windows only: the literal line, %P the quoted program
    std::string lack;         // what the stand-in VM is told to lack
    bool folderInPlace = false;

    Row& withArguments(std::vector<std::string> words) { arguments = std::move(words); return *this; }
    Row& withCommandLine(std::string line) { commandLine = std::move(line); return *this; }
    Row& lacking(std::string what) { lack = std::move(what); return *this; }
    Row& asFolder() { folderInPlace = true; return *this; }
};

Row row(std::string name, std::string configuration, int status, std::string report = "")
{
    return Row{std::move(name), std::move(configuration), status, std::move(report), {}, {}, {}};
}

// The stand-in's way of printing bytes: \xNN outside 0x20..0x7E and for \ and ].
std::string shown(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c > 0x7E || c == '\\' || c == ']') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::string ran(const std::vector<std::string>& words, const std::string& slashedClass)
{
    std::vector<std::string> printed;
    for (const std::string& word : words)
        printed.push_back(shown(word));
    return vmCreated(printed) + mainRan(shown(slashedClass));
}

std::string classNotFound(const std::vector<std::string>& words, const std::string& slashedClass)
{
    std::vector<std::string> printed;
    for (const std::string& word : words)
        printed.push_back(shown(word));
    return vmCreated(printed) + "FindClass [" + shown(slashedClass) + "]\n" + callMainFailed();
}

// Every key name is broken up, so junk can never hold one by chance.
void breakKeys(std::string& bytes)
{
    for (std::size_t at = bytes.find("java_"); at != std::string::npos;
         at = bytes.find("java_", at))
        bytes[at] = 'J';
}

// Random bytes from a fixed seed. Text-like junk holds no NUL and no Ctrl-Z,
// which would end the text early and hide what comes behind.
std::string junk(std::size_t size, unsigned seed, bool textLike)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        int value = byte(random);
        if (textLike && (value == 0 || value == 0x1A))
            value = '#';
        c = static_cast<char>(value);
    }
    breakKeys(bytes);
    return bytes;
}

// The length of bytes once each CR LF has become LF.
std::size_t translatedSize(const std::string& bytes)
{
    std::size_t pairs = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++pairs;
    return bytes.size() - pairs;
}

// Note lines of '#' ending in CR LF, enough that the text after CR LF
// becomes LF is size bytes once tail (CR LF line ends) follows.
std::string crlfFile(std::size_t size, const std::string& tail)
{
    std::size_t fill = size - translatedSize(tail);
    std::string file;
    while (fill > 0) {
        std::size_t line = std::min<std::size_t>(fill, 80);
        file += std::string(line - 1, '#') + "\r\n";
        fill -= line;
    }
    return file + tail;
}

// '#' padding in front of tail, to exactly size bytes.
std::string padded(std::size_t size, const std::string& tail)
{
    return std::string(size - tail.size(), '#') + tail;
}

std::string highBytes()
{
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// n words "a", one blank between each.
std::string words(std::size_t n)
{
    std::string text = "a";
    for (std::size_t i = 1; i < n; ++i)
        text += " a";
    return text;
}

std::vector<std::string> repeated(std::size_t n, const std::string& word)
{
    return std::vector<std::string>(n, word);
}

// A dotted class name of exactly size bytes, dots leading, doubled and trailing.
std::string dottedClass(std::size_t size)
{
    std::string name = ".";
    while (name.size() < size)
        name += (name.size() % 7 == 0) ? '.' : static_cast<char>('a' + name.size() % 26);
    name.back() = '.';
    return name;
}

std::string slashed(std::string name)
{
    for (char& c : name) {
        if (c == '.')
            c = '/';
    }
    return name;
}

#ifdef _WIN32
// The longest command line CreateProcessA takes: 32767 characters with the NUL.
constexpr std::size_t longestCommandLine = 32766;

// %P becomes the quoted program path; %Ffill% repeats fill as often as it
// fits in a line of the given length, blanks making up the rest.
std::string commandLine(std::string line, const std::string& program, std::size_t length = longestCommandLine)
{
    line.replace(line.find("%P"), 2, "\"" + program + "\"");
    std::size_t at = line.find("%F");
    if (at == std::string::npos)
        return line;
    std::string fill = line.substr(at + 2, line.find('%', at + 2) - at - 2);
    line.erase(at, 2 + fill.size() + 1);
    std::string filled;
    while (filled.size() + fill.size() <= length - line.size())
        filled += fill;
    filled.append(length - line.size() - filled.size(), ' ');
    return line.insert(at, filled);
}
#endif

class HostileMatrix : public ::testing::TestWithParam<Build> {
protected:
    void runRows(const std::vector<Row>& rows)
    {
        int index = 0;
        for (const Row& r : rows) {
            ++index;
            SCOPED_TRACE(r.name);
            LaunchFolder folder = makeLaunchFolder("_" + std::to_string(index));
            if (r.folderInPlace)
                makeFolder(folder.configPath);
            else
                writeConfiguration(folder, r.configuration);
            StandinSetting lack("STANDIN_VM_LACK", r.lack);
            ProgramRun run;
#ifdef _WIN32
            if (!r.commandLine.empty()) {
                run = launchCommandLine(folder, GetParam(),
                                        commandLine(r.commandLine, folder.program(GetParam())));
            } else
#endif
                run = launch(folder, GetParam(), r.arguments);
            EXPECT_EQ(run.status, r.status);
            EXPECT_EQ(run.output, currentDirectoryLine(folder) +
                                      (r.status == 1 ? cannotLoadArguments(folder) : r.report));
        }
    }
};

std::string config(const std::string& options, const std::string& mainClass = "Main")
{
    return configuration(standinVm(), options, mainClass);
}

TEST_P(HostileMatrix, ConfigurationFiles)
{
    const std::string entries = config("-Dhostile");
    const std::string vm = standinVm();
    const std::string entriesTail = "java_jvmpath=" + vm + "\njava_options=-Dedge\njava_mainclass=";
    const std::string crlfEntries = "java_jvmpath=" + vm + "\r\njava_options=-Dcrlf\r\njava_mainclass=";
    const std::size_t mebibyte = 1 << 20;
    const std::size_t area = 40960;

    // Raw CR at byte 40959 and its LF at byte 40960, the last byte of one
    // 4096-byte read and the first of the next; the keys behind them, the
    // last value ending at translated byte 40960, so a pair taken as two
    // bytes, or none, shows in the main class.
    std::string splitPair = std::string((area - 1) % 81, '#');
    while (splitPair.size() < area - 1)
        splitPair += std::string(79, '#') + "\r\n";
    splitPair += "\r\n";
    std::string splitTail = "\r\n" + crlfEntries + "Split";
    splitPair += std::string(area - translatedSize(splitPair) - translatedSize(splitTail), '#') +
                 splitTail;

    // The inputs are what their rows say they are.
    EXPECT_EQ(padded(area, entriesTail + "Edge").size(), area);
    std::string crlfFit = crlfFile(area, crlfEntries + "Crlf");
    EXPECT_GT(crlfFit.size(), area);
    EXPECT_EQ(translatedSize(crlfFit), area);
    EXPECT_EQ(splitPair.substr(area - 1, 2), "\r\n");
    EXPECT_EQ(translatedSize(splitPair), area);

    runRows({
        row("binary junk, no keys", junk(65536, 1, false), 1),
        row("junk without NUL or Ctrl-Z, no keys", junk(65536, 2, true), 1),
        row("junk without NUL or Ctrl-Z, then the keys", junk(30000, 3, true) + "\n" + entries, 0,
            ran({"-Dhostile"}, "Main")),
        row("1 MiB, the keys from byte 40960 on", padded(area, "\n") + entries +
            junk(mebibyte - area - entries.size(), 4, true), 1),
        row("1 MiB, the keys at the start", entries + junk(mebibyte - entries.size(), 5, false), 0,
            ran({"-Dhostile"}, "Main")),
        row("40960 bytes, the last value ending at the last byte", padded(area, entriesTail + "Edge"),
            0, ran({"-Dedge"}, "Edge")),
        row("40961 bytes, the last value's last byte beyond the edge",
            padded(area + 1, entriesTail + "Edge"), 0, ran({"-Dedge"}, "Edg")),
        row("40961 bytes, java_mainclass across the edge",
            padded(area + 1, "java_jvmpath=" + vm + "\njava_options=-Dedge\njava_mainclass"), 1),
        row("CR LF, 40960 bytes after translation", crlfFile(area, crlfEntries + "Crlf"), 0,
            ran({"-Dcrlf"}, "Crlf")),
        row("CR LF, 40961 bytes after translation, the value cut",
            crlfFile(area + 1, crlfEntries + "Crlf"), 0, ran({"-Dcrlf"}, "Crl")),
        row("CR LF, 40961 bytes after translation, java_mainclass across the edge",
            crlfFile(area + 1, "java_jvmpath=" + vm + "\r\njava_options=-Dcrlf\r\njava_mainclass"), 1),
        row("CR LF pair split at raw byte 40960, the keys behind it", splitPair, 0,
            ran({"-Dcrlf"}, "Split")),
        row("a folder where the file should be", "", 1).asFolder(),
    });
}

TEST_P(HostileMatrix, ValueLengths)
{
    const std::string missingVm1023 = "missing-vm-" + std::string(1023 - 11, 'p');
    const std::string options4095 = "-Dk=" + std::string(4095 - 4, 'o');
    const std::string class1023 = dottedClass(1023);
    runRows({
        row("java_jvmpath of 1023 bytes, no such library", configuration(missingVm1023, "", "Main"),
            2, cannotLoadLibrary(missingVm1023)),
        row("java_jvmpath of 1024 bytes", configuration(std::string(1024, 'p'), "", "Main"), 1),
        row("java_options of 4095 bytes", config(options4095), 0, ran({options4095}, "Main")),
        row("java_options of 4096 bytes", config(std::string(4096, 'o')), 1),
        row("java_mainclass of 1023 bytes, dotted", config("", class1023), 0,
            ran({}, slashed(class1023))),
        row("java_mainclass of 1023 bytes, the VM lacking the class", config("", class1023), 4,
            classNotFound({}, slashed(class1023))).lacking("class"),
        row("java_mainclass of 1023 bytes, the class lacking main", config("", class1023), 4,
            vmCreated({}) + "FindClass [" + slashed(class1023) +
                "]\nGetStaticMethodID [main] [([Ljava/lang/String;)V]\n" + callMainFailed())
            .lacking("main"),
        row("java_mainclass of 1024 bytes", config("", std::string(1024, 'M')), 1),
    });
}

TEST_P(HostileMatrix, AppendedArguments)
{
    // "-Dconfigured", then a blank and each argument.
    const std::string configured = "-Dconfigured";
    const std::size_t room = 4095 - configured.size();
    const std::string last4095 = "-Dy=" + std::string(room - 4 - 1 - 4, 'y');
    const std::string last4096 = last4095 + "y";
    const std::string whole4095 = "-Dw=" + std::string(room - 1 - 4, 'w');
    runRows({
        row("one argument reaching 4095 bytes", config(configured), 0,
            ran({configured, whole4095}, "Main")).withArguments({whole4095}),
        row("one argument reaching 4096 bytes", config(configured), 1)
            .withArguments({whole4095 + "w"}),
        row("second argument reaching 4095 bytes", config(configured), 0,
            ran({configured, "-Dx", last4095}, "Main")).withArguments({"-Dx", last4095}),
        row("second argument reaching 4096 bytes", config(configured), 1)
            .withArguments({"-Dx", last4096}),
#ifndef _WIN32
        row("one argument of 100000 bytes", config(configured), 1)
            .withArguments({std::string(100000, 'x')}),
        row("50000 arguments of one byte", config(configured), 1)
            .withArguments(repeated(50000, "x")),
#else
        // Each line is exactly 32766 characters long, the longest there is.
        row("longest command line, one long argument", config(configured), 1)
            .withCommandLine("%P %Fx%"),
        row("longest command line, blanks, then -Dx", config(configured), 0,
            ran({configured, "-Dx"}, "Main")).withCommandLine("%P%F %-Dx"),
        row("longest command line of empty arguments", config(configured), 1)
            .withCommandLine("%P%F \"\"%"),
#endif
    });
}

#ifdef _WIN32
// The limit is the platform's own: one character more and nothing starts,
// so the rows above really stand at the edge.
TEST_P(HostileMatrix, CommandLinePastTheLongestNeverStarts)
{
    LaunchFolder folder = makeLaunchFolder();
    writeConfiguration(folder, config("-Dc"));
    std::string line = commandLine("%P %Fx%", folder.program(GetParam()), longestCommandLine + 1);
    EXPECT_THROW(launchCommandLine(folder, GetParam(), line), std::runtime_error);
}
#endif

TEST_P(HostileMatrix, WordCounts)
{
    runRows({
        row("128 words", config(words(128)), 0, ran(repeated(128, "a"), "Main")),
        row("129 words, the VM never called", config(words(129)), 3, cannotCreateJvm()),
        row("2048 words in 4095 bytes, the VM never called", config(words(2048)), 3,
            cannotCreateJvm()),
    });
}

TEST_P(HostileMatrix, BytesAbove0x7F)
{
    const std::string high = highBytes();
    const std::string missingVm = "missing-vm-" + high;
    runRows({
        row("in java_jvmpath, no such library", configuration(missingVm, "", "Main"), 2,
            cannotLoadLibrary(missingVm)),
        row("in java_options", config("-Dhigh=" + high), 0, ran({"-Dhigh=" + high}, "Main")),
        row("in java_mainclass", config("", "pkg." + high), 0, ran({}, "pkg/" + high)),
        row("in an argument", config("-Dc"), 0, ran({"-Dc", "-Darg=" + high}, "Main"))
            .withArguments({"-Darg=" + high}),
    });
}

// The module path holds 511 bytes and its NUL; a longer path is cut there,
// and the working directory and the configuration path come from the cut
// path, as from any other.
enum class Derived { beside, fromCut };

struct PathRow {
    const char* name;
    std::size_t length;  // bytes of the executable's full path
    Derived derived;
    bool configurationAtCut;  // also a configuration at the path cut from it
    int status;
    bool dottedRoot = false;  // a full stop in the outermost folder's name
};

// The scratch root's own clean-up cannot reach that deep on Windows.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() { removeLongTree(path); }
};

// A folder below root reaching exactly length bytes, in nested folders of at
// most 200 bytes each (a file name's limit is 255), named with letters only.
std::string deepFolder(const std::string& root, std::size_t length)
{
    std::size_t rest = length - root.size();
    std::size_t count = (rest + 200) / 201;
    std::string folder = root;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t size = (rest - count) / count + (i < (rest - count) % count ? 1 : 0);
        folder = joinPath(folder, std::string(size, static_cast<char>('a' + i)));
        makeLongFolder(folder);
    }
    return folder;
}

TEST_P(HostileMatrix, ExecutablePathLengths)
{
    const PathRow rows[] = {
        {"259 bytes", 259, Derived::beside, false, 0},
        {"511 bytes", 511, Derived::beside, false, 0},
        {"512 bytes, the cut in the extension", 512, Derived::beside, false, 0},
        {"600 bytes, the cut in a folder name", 600, Derived::fromCut, false, 1},
        {"600 bytes, a configuration at the path cut from it", 600, Derived::fromCut, true, 0},
        // Linux seeks the ending in the cut path's last part only, so a full
        // stop in an outer folder changes nothing.
        {"600 bytes, a full stop in an outer folder", 600, Derived::fromCut, true, 0, true},
    };
    const LaunchFolder source = makeLaunchFolder();
    const std::string name = source.program(GetParam()).substr(source.folder.size() + 1);
    const std::string start = makeScratchFolder("hostile_start");
    int index = 0;
    for (const PathRow& r : rows) {
        SCOPED_TRACE(r.name);
        std::string root = makeScratchFolder((r.dottedRoot ? "deep.dotted_" : "deep_") +
                                             buildName(GetParam()) + std::to_string(++index));
        RemovedAtEnd removed{root};
        std::string folder = deepFolder(root, r.length - 1 - name.size());
        std::string program = joinPath(folder, name);
        ASSERT_EQ(program.size(), r.length);
        copyLongFile(source.program(GetParam()), program);
        writeLongFile(joinPath(folder, "viewer.properties"), config("-Ddeep"));

        std::string seen = program.substr(0, 511);
        std::string workingDirectory = folder;
        std::string configPath = joinPath(folder, "viewer.properties");
        if (r.derived == Derived::fromCut) {
            ASSERT_EQ(seen.find('.', root.size()), std::string::npos);
            workingDirectory = seen.substr(0, seen.find_last_of("/\\"));
            configPath = seen + ".properties";
        }
        if (r.configurationAtCut)
            writeLongFile(configPath, config("-Dcut"));

#ifdef _WIN32
        // Wine starts no program whose path is 260 bytes or longer (the
        // loader reports it as not found), so the launcher never runs.
        if (r.length >= 260) {
            EXPECT_THROW(runProgram(program, {}, start), std::runtime_error);
            continue;
        }
#endif
        ProgramRun run = runProgram(program, {}, start);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.output,
                  launcherLine("Current directory: " + workingDirectory) +
                      (r.status == 1 ? launcherLine("Can not load jvm arguments from " + configPath)
                                     : ran({r.configurationAtCut ? "-Dcut" : "-Ddeep"}, "Main")));
        EXPECT_EQ(run.errorOutput, "");
    }
}

// A 1023-byte java_jvmpath that names the stand-in itself, relative to the
// executable's folder: the whole value reaches the loader. Wine's
// LoadLibraryA takes no path of 260 bytes or more, so there it ends as any
// library that does not load.
TEST_P(HostileMatrix, JvmPathOf1023BytesNamingTheStandIn)
{
    LaunchFolder folder = makeLaunchFolder();
    const std::string library = "standin_vm" + libraryExtension();
    std::string deep = deepFolder(folder.folder, folder.folder.size() + 1023 - library.size());
    std::string relative = joinPath(deep, library).substr(folder.folder.size() + 1);
    RemovedAtEnd removed{joinPath(folder.folder, relative.substr(0, relative.find_first_of("/\\")))};
    copyLongFile(standinVm(), joinPath(deep, library));
    ASSERT_EQ(relative.size(), 1023u);
    writeConfiguration(folder, configuration(relative, "-Dlong", "Main"));
    ProgramRun run = launch(folder, GetParam());
#ifdef _WIN32
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) + cannotLoadLibrary(relative));
#else
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, currentDirectoryLine(folder) + ran({"-Dlong"}, "Main"));
#endif
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, HostileMatrix,
                         ::testing::Values(Build::console, Build::windowed),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return buildName(info.param);
                         });

}  // namespace
