// The VM's option words as HotSpot reads them: each -XX spelling, the
// properties' values, and the words of both kinds of options file.
#include <gtest/gtest.h>

#include <string>

#include "vm_option_parser.h"

namespace {

// The name ends at the first '=' or ':=', so "-XX:Max_Heap2=a:=b" is a value form holding "a:=b",
// not a reset. Words that set nothing, malformed or no flag at all, must still give an empty name
// rather than null, and a null value.
TEST(VmOptionParser, FlagWords)
{
    struct Case {
        const char* word;
        FlagForm form;
        const char* name;
        // Null and "" must stay apart: "-XX:OnError=" gives a value that is empty,
        // "-XX:+PrintAssembly" gives none.
        const char* value;  // null: none
    } cases[] = {
        {"-XX:+PrintAssembly", FlagForm::on, "PrintAssembly", nullptr},
        {"-XX:-UseSharedSpaces", FlagForm::off, "UseSharedSpaces", nullptr},
        {"-XX:DumpLoadedClassList=classes.lst", FlagForm::value, "DumpLoadedClassList", "classes.lst"},
        {"-XX:DumpLoadedClassList:=classes.lst", FlagForm::reset, "DumpLoadedClassList", "classes.lst"},
        {"-XX:CompileCommand=print,*.main", FlagForm::value, "CompileCommand", "print,*.main"},
        {"-XX:OnError=", FlagForm::value, "OnError", ""},
        {"-XX:OnError:=", FlagForm::reset, "OnError", ""},
        {"-XX:Max_Heap2=a:=b", FlagForm::value, "Max_Heap2", "a:=b"},
        // No form HotSpot sets a flag from.
        {"-XX:+PrintAssembly=1", FlagForm::malformed, "", nullptr},
        {"-XX:+", FlagForm::malformed, "", nullptr},
        {"-XX:PrintAssembly", FlagForm::malformed, "", nullptr},
        {"-XX:#+PrintAssembly", FlagForm::malformed, "", nullptr},
        {"-XX:Print.Assembly=1", FlagForm::malformed, "", nullptr},
        {"-XX:Name:x", FlagForm::malformed, "", nullptr},
        {"-XX:=x", FlagForm::malformed, "", nullptr},
        {"-XX:", FlagForm::malformed, "", nullptr},
        {"-Xmx1g", FlagForm::notFlag, "", nullptr},
        {"-xx:+PrintAssembly", FlagForm::notFlag, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        FlagWord flag = parseFlagWord(c.word);
        EXPECT_EQ(flag.form, c.form);
        EXPECT_STREQ(flag.name, c.name);
        if (c.value == nullptr) {
            EXPECT_EQ(flag.value, nullptr);
        } else {
            // A failed ASSERT leaves the whole test, so a missing value also keeps the later rows
            // and the length checks below from running.
            ASSERT_NE(flag.value, nullptr);
            EXPECT_STREQ(flag.value, c.value);
        }
    }
    // HotSpot reads at most 255 characters of a name.
    const std::string longest(255, 'N');
    // The limit counts the name alone, without "-XX:", the sign or the value. One character more
    // makes the word malformed in both spellings; the name is not shortened to fit. Only the form
    // is read here, so nothing outlives the temporary string.
    EXPECT_EQ(parseFlagWord(("-XX:+" + longest).c_str()).form, FlagForm::on);
    EXPECT_EQ(parseFlagWord(("-XX:" + longest + "=v").c_str()).form, FlagForm::value);
    EXPECT_EQ(parseFlagWord(("-XX:+" + longest + "N").c_str()).form, FlagForm::malformed);
    EXPECT_EQ(parseFlagWord(("-XX:" + longest + "N=v").c_str()).form, FlagForm::malformed);
}

TEST(VmOptionParser, FlagValue)
{
    const char* value = nullptr;
    // Both '=' and ':=' count as giving the value, and a ':' inside the value stays part of it.
    EXPECT_TRUE(flagValue("-XX:SharedArchiveFile=a.jsa:b.jsa", "SharedArchiveFile", value));
    EXPECT_STREQ(value, "a.jsa:b.jsa");
    EXPECT_TRUE(flagValue("-XX:SharedArchiveFile:=top.jsa", "SharedArchiveFile", value));
    EXPECT_STREQ(value, "top.jsa");
    // Cleared so that the last check can show the three failing calls below left it alone;
    // otherwise it would still hold "top.jsa".
    value = nullptr;
    // The name must match whole: one letter more, a switch of the same name, or a mere beginning
    // of it gives no value.
    EXPECT_FALSE(flagValue("-XX:SharedArchiveFiles=a.jsa", "SharedArchiveFile", value));
    EXPECT_FALSE(flagValue("-XX:+SharedArchiveFile", "SharedArchiveFile", value));
    EXPECT_FALSE(flagValue("-XX:Shared=a", "SharedArchiveFile", value));
    EXPECT_EQ(value, nullptr);
}

TEST(VmOptionParser, Properties)
{
    struct Case {
        const char* word;
        // "-D" alone is still a property, with an empty name; null marks words that are none, such
        // as "-Xmx1g".
        const char* name;   // null: no property
        const char* value;
        bool isTrue;
    } cases[] = {
        {"-Dname=value", "name", "value", false},
        {"-Dname", "name", "", false},
        {"-Dname=", "name", "", false},
        {"-Da=b=c", "a", "b=c", false},
        {"-Dflag=true", "flag", "true", true},
        {"-Dflag=TRUE", "flag", "TRUE", true},
        {"-Dflag=tRuE", "flag", "tRuE", true},
        {"-Dflag=true ", "flag", "true ", false},
        {"-Dflag=tru", "flag", "tru", false},
        {"-Dflag=truex", "flag", "truex", false},
        {"-Dflag=frue", "flag", "frue", false},
        {"-Dflag=trum", "flag", "trum", false},
        {"-Dflag=1", "flag", "1", false},
        {"-D", "", "", false},
        {"-Xmx1g", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Filled anew for each row, so a name left over from the row before cannot pass for this
        // one's.
        char name[16] = "unchanged";
        const char* value = nullptr;
        bool parsed = parseProperty(c.word, name, sizeof name, value);
        EXPECT_EQ(parsed, c.name != nullptr);
        if (parsed && c.name != nullptr) {
            EXPECT_STREQ(name, c.name);
            EXPECT_STREQ(value, c.value);
            // The value must be the whole word "true" in any mix of case: a trailing space, a
            // missing letter or one wrong letter at either end makes it false.
            EXPECT_EQ(readsAsTrue(value), c.isTrue);
        }
    }
    // A name the buffer cannot hold whole is none.
    char small[4];
    const char* value = nullptr;
    // The buffer must also hold the ending NUL: "long" needs 5 bytes and fails in 4, while "abc"
    // fills them exactly.
    EXPECT_FALSE(parseProperty("-Dlong=1", small, sizeof small, value));
    EXPECT_TRUE(parseProperty("-Dabc=1", small, sizeof small, value));
    EXPECT_STREQ(small, "abc");
}

// Puts each word in brackets so that the expected text shows where words end: "[a b]" is one word,
// "[a][b]" two. The capacities passed in may be lowered to test the limits, but must not exceed
// the 2048 bytes and 16 words of the arrays below.
std::string joinedWords(OptionsFile kind, const std::string& text, int wordCapacity = 16,
                        std::size_t capacity = 2048)
{
    char out[2048];
    const char* words[16];
    int count = optionsFileWords(kind, text.data(), text.size(), out, capacity, words, wordCapacity);
    // -1 stands for text refused as a whole, such as an open quote; other negative counts mean a
    // buffer was too small.
    if (count == -1)
        return "(refused)";
    if (count < 0)
        return "(too many)";
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += std::string("[") + words[i] + "]";
    return joined;
}

// The two kinds differ in their rules. In settings, '#' opens a comment only where a word would
// start, so "+A#not a comment" yields three words, and a line's end closes an open quote. In
// options, '#' is plain text and an open quote refuses the file.
TEST(VmOptionParser, OptionsFiles)
{
    struct Case {
        OptionsFile kind;
        const char* text;
        const char* words;
    } cases[] = {
        // -XX:Flags=: settings without "-XX:", '#' comments between them.
        {OptionsFile::settings, "+PrintVMOptions\n-UsePerfData\n", "[-XX:+PrintVMOptions][-XX:-UsePerfData]"},
        {OptionsFile::settings, "# a comment +PrintAssembly\nLogFile=a.log", "[-XX:LogFile=a.log]"},
        {OptionsFile::settings, "  +A   +B\t+C", "[-XX:+A][-XX:+B][-XX:+C]"},
        {OptionsFile::settings, "OnError='kill -9 %p'", "[-XX:OnError=kill -9 %p]"},
        {OptionsFile::settings, "OnError='kill\n-9'", "[-XX:OnError=kill][-XX:-9]"},
        {OptionsFile::settings, "+A#not a comment", "[-XX:+A#not][-XX:a][-XX:comment]"},
        {OptionsFile::settings, "'+A'", "[-XX:'+A]"},
        {OptionsFile::settings, "", ""},
        // -XX:VMOptionsFile=: option words; quotes anywhere, none left open.
        {OptionsFile::options, "-Xmx1g -javaagent:a.jar\n", "[-Xmx1g][-javaagent:a.jar]"},
        {OptionsFile::options, "-Dname=\"a b\" 'c'd", "[-Dname=a b][cd]"},
        {OptionsFile::options, "# -Xmx1g", "[#][-Xmx1g]"},
        {OptionsFile::options, "-Dname=\"a b", "(refused)"},
        {OptionsFile::options, " \n\t ", ""},
        {OptionsFile::none, "-Xmx1g", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(joinedWords(c.kind, c.text), c.words);
    }
    // HotSpot stops reading a settings file at a token of 1023 characters.
    const std::string name(1021, 'a');
    // With its sign this token has 1022 characters, one below the limit, so "+B" is still read.
    // The next has 1023: it is kept, but "+B" is lost. The last has 1024: it is cut to 1023, and
    // the rest of the file is dropped.
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+" + name + " +B"), "[-XX:+" + name + "][-XX:+B]");
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+" + name + "a +B"), "[-XX:+" + name + "a]");
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+" + name + "ab +B"), "[-XX:+" + name + "a]");
    // Words past the buffers are refused, never cut.
    EXPECT_EQ(joinedWords(OptionsFile::options, "-a -b -c", 2), "(too many)");
    // Each word takes its length plus a NUL, so "-a" and "-b" need 3 + 3 = 6 bytes, and 5 are too
    // few.
    EXPECT_EQ(joinedWords(OptionsFile::options, "-a -b", 2, 6), "[-a][-b]");
    EXPECT_EQ(joinedWords(OptionsFile::options, "-a -b", 2, 5), "(too many)");
    // Quotes are not stored, so this text needs the same 6 bytes.
    EXPECT_EQ(joinedWords(OptionsFile::options, "'-a' \"-b\"", 2, 5), "(too many)");
    // The added "-XX:" counts towards the room: "-XX:+A" and its NUL take 7 bytes.
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+A", 1, 7), "[-XX:+A]");
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+A", 1, 6), "(too many)");
    // Here the bytes suffice, and the limit of one word is what refuses the second.
    EXPECT_EQ(joinedWords(OptionsFile::settings, "+A +B", 1), "(too many)");
}

TEST(VmOptionParser, OptionsFileOf)
{
    const char* path = nullptr;
    // The path is the text after the '=', and the kind returned tells which rules the file's words
    // follow.
    EXPECT_EQ(optionsFileOf("-XX:Flags=app.flags", path), OptionsFile::settings);
    EXPECT_STREQ(path, "app.flags");
    EXPECT_EQ(optionsFileOf("-XX:VMOptionsFile=app.options", path), OptionsFile::options);
    EXPECT_STREQ(path, "app.options");
    // HotSpot matches these two with '=' only.
    EXPECT_EQ(optionsFileOf("-XX:Flags:=app.flags", path), OptionsFile::none);
    EXPECT_EQ(optionsFileOf("-XX:VMOptionsFiles=x", path), OptionsFile::none);
}

}  // namespace
