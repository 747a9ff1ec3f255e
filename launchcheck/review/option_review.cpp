/*
 * Judges the words of a VM option list one by one, in order, without opening any file.
 * reviewOptions is the driver: for each word it looks in the table of java command options first,
 * then sorts the rest by leading dash and by the lists of options the VM takes, and stores a
 * verdict in the caller's record for that word. A word that takes a value marks the next one as
 * skipped with it. Words the VM may take are then reduced to a key naming their setting, and an
 * earlier word with the same key is marked as overridden. The result points at string literals, so
 * nothing here is allocated or freed.
 */
#include "option_review.h"

#include <cstring>

#include "vm_option_parser.h"

namespace {

// Ends with the equals sign, so -Djava.class.path with no value is an ordinary -D word and not a
// class path. An array rather than a pointer, because classPathValue takes its length with sizeof.
constexpr char classPathPrefix[] = "-Djava.class.path=";

// An exact row matches the whole word only: -d does not catch -d64, which has a row of its own. A
// prefix row matches whatever follows the name, so @ catches @args.txt.
enum class Match { exact, prefix };

struct CommandOption {
    const char* name;
    Match match;
    bool takesValue;    // the next word is its value
    // Handed out as WordReview::instead and used as a format, so a row may hold one %s for the
    // value and must double any other percent sign.
    const char* instead;
};

// Options of the java command that the VM does not take. The value of a
// prefix form is what follows the name.
const CommandOption commandOptions[] = {
    {"-cp", Match::exact, true, "-Djava.class.path=%s"},
    {"-classpath", Match::exact, true, "-Djava.class.path=%s"},
    {"--class-path", Match::exact, true, "-Djava.class.path=%s"},
    {"--class-path=", Match::prefix, false, "-Djava.class.path=%s"},
    {"-jar", Match::exact, true, "-Djava.class.path=%s, and the jar's Main-Class as java_mainclass"},
    {"--module-path", Match::exact, true, "--module-path=%s"},
    {"-p", Match::exact, true, "--module-path=%s"},
    {"--upgrade-module-path", Match::exact, true, "--upgrade-module-path=%s"},
    {"--add-modules", Match::exact, true, "--add-modules=%s"},
    {"--limit-modules", Match::exact, true, "--limit-modules=%s"},
    {"--add-opens", Match::exact, true, "--add-opens=%s"},
    {"--add-exports", Match::exact, true, "--add-exports=%s"},
    {"--add-reads", Match::exact, true, "--add-reads=%s"},
    {"--patch-module", Match::exact, true, "--patch-module=%s"},
    {"--enable-native-access", Match::exact, true, "--enable-native-access=%s"},
    {"-m", Match::exact, true, "the main class as java_mainclass: the launcher starts no module"},
    {"--module", Match::exact, true, "the main class as java_mainclass: the launcher starts no module"},
    {"--module=", Match::prefix, false, "the main class as java_mainclass: the launcher starts no module"},
    {"--source", Match::exact, true, "nothing: the launcher runs compiled classes only"},
    {"-d", Match::exact, true, "nothing: the java command describes modules, the VM does not"},
    {"--describe-module", Match::exact, true, "nothing: the java command describes modules, the VM does not"},
    {"@", Match::prefix, false, "the file's options themselves, in java_options"},
    {"-splash:", Match::prefix, false, "nothing: only the java command shows a splash screen"},
    {"-version", Match::exact, false, "nothing: only the java command prints the version"},
    {"--version", Match::exact, false, "nothing: only the java command prints the version"},
    {"-showversion", Match::exact, false, "nothing: only the java command prints the version"},
    {"--show-version", Match::exact, false, "nothing: only the java command prints the version"},
    {"-help", Match::exact, false, "nothing: only the java command prints its help"},
    {"--help", Match::exact, false, "nothing: only the java command prints its help"},
    {"-h", Match::exact, false, "nothing: only the java command prints its help"},
    {"-?", Match::exact, false, "nothing: only the java command prints its help"},
    {"-X", Match::exact, false, "nothing: only the java command prints its help"},
    {"--help-extra", Match::exact, false, "nothing: only the java command prints its help"},
    {"--dry-run", Match::exact, false, "nothing: this check is the launcher's dry run"},
    {"--list-modules", Match::exact, false, "nothing: only the java command lists modules"},
    {"--validate-modules", Match::exact, false, "nothing: only the java command validates modules"},
    {"--show-module-resolution", Match::exact, false,
     "nothing: only the java command shows the module resolution"},
    {"-XshowSettings", Match::prefix, false, "nothing: only the java command shows its settings"},
    {"-server", Match::exact, false, "the server VM's own library as java_jvmpath"},
    {"-client", Match::exact, false, "the client VM's own library as java_jvmpath"},
    {"-d32", Match::exact, false, "a VM library of the launcher's width as java_jvmpath"},
    {"-d64", Match::exact, false, "a VM library of the launcher's width as java_jvmpath"},
    {"--disable-@files", Match::exact, false, "nothing: the launcher reads no argument files"},
};

// -X options the VM itself takes; the java command knows no others.
const char* const vmXExact[] = {
    "-Xint", "-Xcomp", "-Xmixed", "-Xbatch", "-Xrs", "-Xnoclassgc", "-Xdebug",
    "-Xinternalversion", "-Xusealtsigs", "-Xcheck:jni", "-Xdiag", "-Xlog", "-Xnoagent",
};
// A colon at the end is part of the match: -Xlog:gc is found here and plain -Xlog in the exact
// list, while -Xlogs is in neither and ends as unknownOption.
const char* const vmXPrefix[] = {
    "-Xmx", "-Xms", "-Xmn", "-Xss", "-Xlog:", "-Xverify:", "-Xshare:", "-Xbootclasspath/a:",
    "-Xrun", "-Xloggc:", "-Xmaxjitcodesize", "-Xcheck:",
};
// Other options the VM takes; the = forms of the module options among them.
const char* const vmPrefix[] = {
    "-D", "-verbose", "-ea", "-da", "-esa", "-dsa", "-enableassertions", "-disableassertions",
    "-enablesystemassertions", "-disablesystemassertions", "-agentlib:", "-agentpath:",
    "-javaagent:", "--module-path=", "--upgrade-module-path=", "--add-modules=",
    "--limit-modules=", "--add-opens=", "--add-exports=", "--add-reads=", "--patch-module=",
    "--enable-native-access=", "--illegal-access=",
};
// Names of the special JNI options, which HotSpot takes as they stand.
const char* const vmExact[] = {"vfprintf", "exit", "abort"};
// Options whose last value wins when given twice (the rest add up).
const char* const lastWinsPrefix[] = {
    "-Xmx", "-Xms", "-Xmn", "-Xss", "-Xshare:", "-Xverify:", "--module-path=",
    "--upgrade-module-path=", "--limit-modules=",
};

bool startsWith(const char* word, const char* prefix)
{
    // A word shorter than the prefix is safe to compare: strncmp stops at its terminating null and
    // reports a difference.
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

template <std::size_t N>
bool isExact(const char* word, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (std::strcmp(word, name) == 0)
            return true;
    }
    return false;
}

template <std::size_t N>
bool hasPrefix(const char* word, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes) {
        if (startsWith(word, prefix))
            return true;
    }
    return false;
}

// Returns the first matching row, or null when the word is no java command option. The pointer
// refers to the static table and stays valid.
const CommandOption* commandOption(const char* word)
{
    for (const CommandOption& option : commandOptions) {
        bool matches = option.match == Match::exact ? std::strcmp(word, option.name) == 0
                                                    : startsWith(word, option.name);
        if (matches)
            return &option;
    }
    return nullptr;
}

// The part of the word that names its setting when a later value replaces
// an earlier one; false for options that add up or stand alone.
bool settingKey(const char* word, char (&key)[optionKeyCapacity])
{
    std::size_t length = 0;
    // -Dname=1, -Dname=2 and a bare -Dname share the key -Dname: the key stops before the first
    // equals sign, or is the whole word without one.
    if (startsWith(word, "-D")) {
        const char* equals = std::strchr(word, '=');
        length = equals != nullptr ? static_cast<std::size_t>(equals - word) : std::strlen(word);
    } else if (FlagWord flag = parseFlagWord(word); flag.form != FlagForm::notFlag) {
        // -XX:+Name, -XX:-Name, -XX:Name=value and -XX:Name:=value all set
        // Name; a word of no such form sets nothing, and names "".
        std::size_t nameLength = std::strlen(flag.name);
        // The four bytes of -XX:, the name and the terminating null must fit in 128 bytes, so 123
        // is the longest name accepted. A longer one gets no key and is left out of the search for
        // repeats.
        if (nameLength == 0 || nameLength + 4 >= optionKeyCapacity)
            return false;
        // Both -XX:+UseG1GC and -XX:-UseG1GC become -XX:UseG1GC, so the later switch is seen to
        // replace the earlier.
        std::memcpy(key, "-XX:", 4);
        std::memcpy(key + 4, flag.name, nameLength + 1);
        return true;
    } else {
        for (const char* prefix : lastWinsPrefix) {
            // The key is the prefix alone, without its value: -Xmx512m and -Xmx1g both give -Xmx.
            // No prefix in the list begins another, so at most one can match.
            if (startsWith(word, prefix))
                length = std::strlen(prefix);
        }
    }
    // Zero means that no rule above named a setting, as for --add-opens=, whose values add up. The
    // upper bound leaves room for the terminating null.
    if (length == 0 || length >= optionKeyCapacity)
        return false;
    std::memcpy(key, word, length);
    key[length] = '\0';
    return true;
}

bool hasWildcardEntry(const char* value, char separator)
{
    for (const char* entry = value;;) {
        const char* end = std::strchr(entry, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - entry)
                                            : std::strlen(entry);
        if (length > 0 && entry[length - 1] == '*')
            return true;
        if (end == nullptr)
            return false;
        entry = end + 1;
    }
}

OptionVerdict dashVerdict(const char* word)
{
    // Must come before the vmPrefix test at the end, where -D would match too and make the class
    // path a plain vmOption.
    if (startsWith(word, classPathPrefix))
        return OptionVerdict::classPath;
    if (parseFlagWord(word).form != FlagForm::notFlag)
        return OptionVerdict::advancedOption;
    // Older VMs take a class library in place of or before the runtime's;
    // Java 9 and later refuse it, so the start fails.
    if (startsWith(word, "-Xbootclasspath:") || startsWith(word, "-Xbootclasspath/p:"))
        return OptionVerdict::bootPathBefore;
    // The two refused boot path forms have to be handled before this: of that family only
    // -Xbootclasspath/a: is in the -X lists, so the others would come out as unknownOption.
    if (startsWith(word, "-X"))
        return isExact(word, vmXExact) || hasPrefix(word, vmXPrefix) ? OptionVerdict::vmOption
                                                                     : OptionVerdict::unknownOption;
    return hasPrefix(word, vmPrefix) ? OptionVerdict::vmOption : OptionVerdict::unknownOption;
}

// The quote that closes a stretch the other kind opened, or '\0'.
char mismatchedQuote(const char* word)
{
    char opener = '\0';
    for (const char* c = word; *c != '\0'; ++c) {
        if (*c != '\'' && *c != '"')
            continue;
        // One opener is remembered at a time. In "a"'b' each stretch is closed by its own kind and
        // the result is '\0'; in "a' the single quote meets an open double quote and is returned.
        // A stretch that is never closed gives '\0' as well.
        if (opener == '\0') {
            opener = *c;
        } else {
            if (*c != opener)
                return *c;
            opener = '\0';
        }
    }
    return '\0';
}

}  // namespace

// Returns a pointer into the word itself, not a copy, so it lives only as long as the word does.
const char* classPathValue(const char* word)
{
    return startsWith(word, classPathPrefix) ? word + sizeof classPathPrefix - 1 : "";
}

// The words must be non-null strings. Records are filled from first to last, and a later word may
// still change overriddenBy in an earlier record.
void reviewOptions(const JavaVMOption* words, int count, char pathSeparator,
                   WordReview* reviews, OptionReview& review)
{
    review.count = count < 0 ? 0 : count;
    review.classPathWord = -1;
    bool valueNext = false;
    for (int i = 0; i < review.count; ++i) {
        const char* word = words[i].optionString;
        WordReview& r = reviews[i];
        // Starts from vmOption, which the branches below replace. The special names in vmExact
        // match no branch and keep it.
        r = {OptionVerdict::vmOption, nullptr, std::strpbrk(word, "'\"") != nullptr, '\0', false,
             -1};
        if (r.quoted && i + 1 < review.count)
            r.cutBy = mismatchedQuote(word);
        // Looked up ahead of the dash test, so that -XshowSettings, for instance, gets its advice
        // instead of unknownOption.
        const CommandOption* command = commandOption(word);
        if (valueNext) {
            r.verdict = OptionVerdict::valueOfSkipped;
            // The mark covers one word only: -cp a.jar -Xmx1g gives javaCommandOnly,
            // valueOfSkipped and vmOption.
            valueNext = false;
        } else if (command != nullptr) {
            r.verdict = OptionVerdict::javaCommandOnly;
            r.instead = command->instead;
            valueNext = command->takesValue;
        } else if (word[0] == '-') {
            r.verdict = dashVerdict(word);
        } else if (!isExact(word, vmExact)) {
            r.verdict = OptionVerdict::bareWord;
        }
        if (r.verdict == OptionVerdict::classPath) {
            r.wildcard = hasWildcardEntry(classPathValue(word), pathSeparator);
            // Overwritten by each further class path word, so after the loop it holds the last
            // one, which wins.
            review.classPathWord = i;
        }
        // A word with another verdict sets nothing in the VM, so it must neither override an
        // earlier word nor be overridden by a later one.
        if (r.verdict != OptionVerdict::vmOption && r.verdict != OptionVerdict::advancedOption &&
            r.verdict != OptionVerdict::classPath)
            continue;
        // The earlier word of the same setting loses to this one.
        char key[optionKeyCapacity];
        char earlier[optionKeyCapacity];
        if (!settingKey(word, key))
            continue;
        for (int j = i - 1; j >= 0; --j) {
            // The verdicts must agree as well as the keys: -Djava.class.path without a value has
            // the same key as a real class path word, but is a vmOption and does not replace it.
            if (reviews[j].overriddenBy < 0 && reviews[j].verdict == r.verdict &&
                settingKey(words[j].optionString, earlier) && std::strcmp(key, earlier) == 0) {
                reviews[j].overriddenBy = i;
                // One match is enough, as older words of this setting were marked when their
                // successor came. With -Xmx1g -Xmx2g -Xmx3g as words 0 to 2, word 0 points to 1
                // and word 1 to 2, so overriddenBy names the next word of the setting, not always
                // the final winner.
                break;
            }
        }
    }
}

const char* verdictText(OptionVerdict verdict)
{
    // Has no default case, so compilers that check switches over enums can point out a verdict
    // added without a text.
    switch (verdict) {
    case OptionVerdict::vmOption:
        return "taken by the VM";
    case OptionVerdict::advancedOption:
        return "taken by the VM if it knows the flag, else skipped without a word";
    case OptionVerdict::classPath:
        return "the class path";
    case OptionVerdict::javaCommandOnly:
        return "an option of the java command: the VM skips it";
    case OptionVerdict::valueOfSkipped:
        return "the value of the skipped option before it: skipped too";
    case OptionVerdict::bareWord:
        return "a bare word, no option: the VM skips it";
    case OptionVerdict::unknownOption:
        return "not an option the VM knows: skipped without a word";
    case OptionVerdict::bootPathBefore:
        return "a class library in place of or before the runtime's: a VM of Java 9 or later refuses it";
    }
    return "";
}
