// The launch configuration: three keys found anywhere, each taking the rest
// of its line after one separator byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launch_config.h"
#include "launch_settings.h"
#include "test_support.h"

namespace {

// LaunchSettings is static and shared by the tests here, so a value left by an earlier row would
// pass as this row's result. The whole arrays are zeroed, not just their first bytes, so an
// untouched field reads as an empty string.
void clearSettings()
{
    std::memset(LaunchSettings::java_jvmpath, 0, sizeof LaunchSettings::java_jvmpath);
    std::memset(LaunchSettings::java_options, 0, sizeof LaunchSettings::java_options);
    std::memset(LaunchSettings::java_mainclass, 0, sizeof LaunchSettings::java_mainclass);
}

// The three texts are compared even when ok is false: a failed load keeps the values stored before
// the key that failed.
struct Expected {
    bool ok;
    std::string jvmPath;
    std::string options;
    std::string mainClass;
};

// The checks are EXPECTs, so one bad field does not hide the others, and `what` names the row in
// each message. The fields are compared as C strings, up to their first NUL.
void expectSettings(const Expected& want, StepStatus got, const std::string& what)
{
    EXPECT_EQ(want.ok, got == stepOk) << what;
    EXPECT_EQ(want.jvmPath, LaunchSettings::java_jvmpath) << what;
    EXPECT_EQ(want.options, LaunchSettings::java_options) << what;
    EXPECT_EQ(want.mainClass, LaunchSettings::java_mainclass) << what;
}

struct TextCase {
    const char* name;
    std::string text;
    Expected want;
};

// Must stay above textCases: the table's first row copies it during static initialization, which
// runs in order of definition within a file.
const std::string standard = "java_jvmpath=jvm.dll\njava_options=-Xmx1g\njava_mainclass=a.Main\n";

// The keys are looked up in the order path, options, main class, and the first failure ends the
// run, which is why a text without options leaves the main class empty although it is there. In
// the row with keys alone on their lines, the byte passed over is the line end itself: after
// java_jvmpath it is LF, so the value is the next line's "j"; after java_options it is CR, and the
// LF behind it ends the value at once, empty.
const TextCase textCases[] = {
    {"plain", standard, {true, "jvm.dll", "-Xmx1g", "a.Main"}},
    {"any order", "java_mainclass=M\njava_options=o\njava_jvmpath=j", {true, "j", "o", "M"}},
    {"colon, blank, tab and letter separators",
     "java_jvmpath:j\njava_options o\njava_mainclass\tM\n", {true, "j", "o", "M"}},
    {"letter separator", "java_jvmpathXj\njava_optionsxo\njava_mainclassZM", {true, "j", "o", "M"}},
    {"only one byte is passed over", "java_jvmpath = j \njava_options=\"a b\" \\x\t\njava_mainclass==M",
     {true, "= j ", "\"a b\" \\x\t", "=M"}},
    {"key alone on its line takes the next line",
     "java_jvmpath\nj\r\njava_options\r\no\njava_mainclass\nM", {true, "j", "", "M"}},
    {"empty values", "java_jvmpath=\njava_options=\njava_mainclass=", {true, "", "", ""}},
    {"key at the very end", "java_options=o\njava_mainclass=M\njava_jvmpath", {true, "", "o", "M"}},
    {"key and one byte at the very end", "java_options=o\njava_mainclass=M\njava_jvmpath=",
     {true, "", "o", "M"}},
    {"keys inside words", "xjava_jvmpathyj\nmyjava_options=o\n#java_mainclass=M",
     {true, "j", "o", "M"}},
    {"a note captures the look-up",
     "# java_mainclass names the class\njava_jvmpath=j\njava_options=o\njava_mainclass=M",
     {true, "j", "o", "names the class"}},
    {"a value holding another key captures it",
     "java_jvmpath=j\njava_options=-Dx=java_mainclass=Spy\njava_mainclass=M",
     {true, "j", "-Dx=java_mainclass=Spy", "Spy"}},
    {"first occurrence wins",
     "java_jvmpath=one\njava_jvmpath=two\njava_options=o\njava_mainclass=M", {true, "one", "o", "M"}},
    {"keys are case-sensitive", "JAVA_JVMPATH=j\njava_options=o\njava_mainclass=M",
     {false, "", "", ""}},
    {"missing options keeps the path", "java_jvmpath=j\njava_mainclass=M", {false, "j", "", ""}},
    {"missing main class keeps the first two", "java_jvmpath=j\njava_options=o",
     {false, "j", "o", ""}},
    {"empty text", "", {false, "", "", ""}},
    {"lone CR ends a value", "java_jvmpath=j\rjava_options=o\rjava_mainclass=M\r",
     {true, "j", "o", "M"}},
    {"bytes 0x80 to 0xFF pass unchanged", "java_jvmpath=\xe4\xf6\xfc\njava_options=\x80\xff\njava_mainclass=\xc3\xa9",
     {true, "\xe4\xf6\xfc", "\x80\xff", "\xc3\xa9"}},
};

TEST(LaunchConfig, TextTable)
{
    for (const TextCase& c : textCases) {
        clearSettings();
        expectSettings(c.want, fillLaunchSettings(c.text.data(), c.text.size()), c.name);
    }
}

struct CapacityCase {
    std::size_t jvmPathLength;
    std::size_t optionsLength;
    std::size_t mainClassLength;
    bool ok;
};

// The first row holds the longest values that fit, one byte being left for the terminator. Each
// other row makes one value a byte longer and keeps the rest at one byte, so only that value can
// cause the failure.
const CapacityCase capacityCases[] = {
    {1023, 4095, 1023, true},
    {1024, 1, 1, false},
    {1, 4096, 1, false},
    {1, 1, 1024, false},
};

TEST(LaunchConfig, ValuesNeverPassTheirFields)
{
    for (const CapacityCase& c : capacityCases) {
        clearSettings();
        std::string text = "java_jvmpath=" + std::string(c.jvmPathLength, 'j') + "\njava_options=" +
                           std::string(c.optionsLength, 'o') + "\njava_mainclass=" +
                           std::string(c.mainClassLength, 'm') + "\n";
        StepStatus got = fillLaunchSettings(text.data(), text.size());
        EXPECT_EQ(c.ok, got == stepOk) << c.jvmPathLength << "/" << c.optionsLength << "/"
                                       << c.mainClassLength;
        // Never a cut value: a field either holds the whole value or stays empty.
        std::size_t path = std::strlen(LaunchSettings::java_jvmpath);
        std::size_t options = std::strlen(LaunchSettings::java_options);
        std::size_t mainClass = std::strlen(LaunchSettings::java_mainclass);
        EXPECT_TRUE(path == 0 || path == c.jvmPathLength);
        EXPECT_TRUE(options == 0 || options == c.optionsLength);
        EXPECT_TRUE(mainClass == 0 || mainClass == c.mainClassLength);
    }
}

TEST(LaunchConfig, FindKeyValueLeavesFieldAloneWhenMissing)
{
    // Filled beforehand, so that a field left alone can be told from one that was emptied.
    char field[8] = "keep";
    EXPECT_FALSE(findKeyValue("java_x", 6, "java_options", field, sizeof field));
    EXPECT_STREQ("keep", field);
    // Eight digits and the terminator need nine bytes and the field has eight. The key is found,
    // yet the call fails and writes nothing; seven digits, below, fill the field exactly.
    EXPECT_FALSE(findKeyValue("k=12345678", 10, "k", field, sizeof field));
    EXPECT_STREQ("keep", field);
    EXPECT_TRUE(findKeyValue("k=1234567", 9, "k", field, sizeof field));
    EXPECT_STREQ("1234567", field);
}

// loadJvmArguments reads the file named by the path buffer.
StepStatus loadFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::string path = joinPath(folder, name);
    writeFile(path, bytes);
    // loadJvmArguments takes no parameter: the path reaches it through this shared buffer, which
    // must be set before the call.
    std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", path.c_str());
    clearSettings();
    return loadJvmArguments();
}

TEST(LaunchConfig, LineEndsGiveTheSameValues)
{
    std::string folder = makeScratchFolder("config_line_ends");
    const Expected want = {true, "jvm.dll", "-Xmx1g", "a.Main"};
    expectSettings(want, loadFile(folder, "lf", standard), "LF");
    expectSettings(want, loadFile(folder, "crlf", "java_jvmpath=jvm.dll\r\njava_options=-Xmx1g\r\njava_mainclass=a.Main\r\n"), "CR LF");
    expectSettings(want, loadFile(folder, "cr", "java_jvmpath=jvm.dll\rjava_options=-Xmx1g\rjava_mainclass=a.Main\r"), "CR");
    // The byte after the key is passed over and nothing is left to read, so the value is empty,
    // but the key still counts as found.
    expectSettings({true, "", "o", "M"},
                   loadFile(folder, "crlf_next", "java_options=o\r\njava_mainclass=M\r\njava_jvmpath\r\n"),
                   "key alone on the last line with CR LF");
}

TEST(LaunchConfig, FileContentEdges)
{
    std::string folder = makeScratchFolder("config_edges");
    const char nulInside[] = "java_jvmpath=j\n\0java_options=o\njava_mainclass=M";
    // The length is given because a string built from the pointer alone would stop at the inner
    // NUL; the 1 taken off is the literal's own terminator.
    const std::string withNul(nulInside, sizeof nulInside - 1);
    expectSettings({true, "j", "o", "M"}, loadFile(folder, "bom", "\xef\xbb\xbfjava_jvmpath=j\njava_options=o\njava_mainclass=M"), "BOM");
    // The text ends at the Ctrl-Z, so the main class behind it is missing while the two values
    // before it stay stored.
    expectSettings({false, "j", "o", ""}, loadFile(folder, "ctrlz", "java_jvmpath=j\njava_options=o\n\x1ajava_mainclass=M"), "Ctrl-Z");
    expectSettings({true, "j", "o", "M"}, loadFile(folder, "ctrlz_after", "java_jvmpath=j\njava_options=o\njava_mainclass=M\x1a" "rest"), "Ctrl-Z ends a value");
    // Nothing behind the NUL is found either, so the look-up already fails at the options.
    expectSettings({false, "j", "", ""}, loadFile(folder, "nul_inside", withNul), "NUL");
    expectSettings({false, "", "", ""}, loadFile(folder, "empty", ""), "empty file");
}

TEST(LaunchConfig, OnlyTheFirst40960DeliveredBytesCount)
{
    std::string folder = makeScratchFolder("config_size");
    const std::string head = "java_jvmpath=j\njava_options=o\njava_mainclass=";
    // The head is 45 bytes long, so the value gets 40960 - 45 = 40915 of them, far more than the
    // 1023 the main class can hold.
    std::string exact = head + std::string(configTextCapacity - head.size(), 'M');
    ASSERT_EQ(configTextCapacity, exact.size());

    // A value running to the end of the area ends there.
    expectSettings({false, "j", "o", ""}, loadFile(folder, "exact", exact), "value of 40915 bytes does not fit its field");
    // The 4 is the length of "Main"; line ends pad the text to exactly the capacity, so this load
    // differs from the one above only in a value that fits.
    std::string shortTail = head + "Main" + std::string(configTextCapacity - head.size() - 4, '\n');
    expectSettings({true, "j", "o", "Main"}, loadFile(folder, "exact_ok", shortTail), "40960 bytes");

    // A key whose first byte is byte 40961 is missing.
    std::string filler = "java_jvmpath=j\njava_options=o\n";
    std::string beyond = filler + std::string(configTextCapacity - filler.size(), '#') + "java_mainclass=M";
    expectSettings({false, "j", "o", ""}, loadFile(folder, "beyond", beyond), "key past the edge");
    // A key cut by the edge is missing as well.
    std::string cut = filler + std::string(configTextCapacity - filler.size() - 5, '#') + "java_mainclass=M";
    // The 5 leaves room for "java_" alone before the edge.
    expectSettings({false, "j", "o", ""}, loadFile(folder, "cut", cut), "key across the edge");
    // "java_mainclass=M" is 16 bytes long, so its M is byte 40960, the last one that counts.
    std::string fits = filler + std::string(configTextCapacity - filler.size() - 16, '#') + "java_mainclass=M";
    expectSettings({true, "j", "o", "M"}, loadFile(folder, "fits", fits), "key ending at the edge");

    // CR LF pairs count as one byte: a file somewhat longer than 40960 bytes fits.
    std::string pairs;
    // Builds 40860 pairs, 81720 bytes in the file but 40860 once each pair counts as one. The
    // three lines after them add 47, which makes 40907 and stays under the capacity.
    while (pairs.size() < 2 * (configTextCapacity - 100))
        pairs += "\r\n";
    std::string crlf = pairs + "java_jvmpath=j\r\njava_options=o\r\njava_mainclass=M\r\n";
    // Without a file larger than the capacity, the load below would succeed even if pairs counted
    // as two bytes.
    ASSERT_GT(crlf.size(), configTextCapacity);
    expectSettings({true, "j", "o", "M"}, loadFile(folder, "crlf_long", crlf), "CR LF file over 40960 bytes");
}

TEST(LaunchConfig, UnopenableFileLeavesEveryFieldEmpty)
{
    std::string folder = makeScratchFolder("config_unopenable");
    std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", joinPath(folder, "none.properties").c_str());
    clearSettings();
    EXPECT_NE(stepOk, loadJvmArguments());
    // The status was checked on the line above, so stepFailed is passed only to satisfy the
    // helper; the fields are what this call tests.
    expectSettings({false, "", "", ""}, stepFailed, "missing file");

    std::string directory = joinPath(folder, "dir.properties");
    makeFolder(directory);
    std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", directory.c_str());
    // The settings are not cleared again: the check above has just shown them empty, so anything
    // found in them now was written by this call.
    EXPECT_NE(stepOk, loadJvmArguments());
    expectSettings({false, "", "", ""}, stepFailed, "directory");
}

}  // namespace
