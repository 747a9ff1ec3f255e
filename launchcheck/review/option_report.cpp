/*
 * Explains an option text to the user word by word, then the class path that results from it.
 * reportOptionReview copies the text, has it split into words and reviewed, and goes through words
 * and reviews by the same index, giving each word its verdict, its notes and at most one warning.
 * Words of the java command get a replacement from reportInstead, and a -jar also gets the two
 * lines drawn from the jar's manifest. The helpers read the shared word and review arrays, so they
 * work only after both have been filled.
 */
#include "option_report.h"

#include <jni.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "jar_manifest.h"
#include "launch_settings.h"
#include "option_review.h"
#include "platform/check_files.h"
#include "report.h"
#include "vm_options.h"
#include "warnings.h"

namespace {

// 4095 bytes of option text hold at most 2048 words.
constexpr int wordCapacity = (LaunchSettings::optionsCapacity + 1) / 2;

// A writable copy for the split, as the text handed in is const.
char g_text[LaunchSettings::optionsCapacity];
JavaVMOption g_words[wordCapacity];
WordReview g_reviews[wordCapacity];

// A word or entry as a warning names it: escaped, a long one cut with "...".
void shortForm(const char* text, std::size_t length, char (&out)[200])
{
    // The limit is on the bytes before escaping: a word of 120 bytes gets no dots, one of 121
    // shows its first 120 and then "...".
    constexpr std::size_t shown = 120;
    escapeInto(text, length < shown ? length : shown, out, sizeof out);
    if (length > shown)
        std::strcat(out, "...");
}

// What to write instead of a word of the java command.
void reportInstead(const WordReview& review, int index, int count, char (&warning)[warningCapacity])
{
    const char* word = g_words[index].optionString;
    // The value is the next word, or what follows the option's name.
    const char* value = "VALUE";
    // '=' is preferred to ':' because a value may hold a colon itself: "--module-path=C:/lib" must
    // give "C:/lib", not "/lib". The '@' case comes before both, so "@C:/args.txt" gives the whole
    // path.
    const char* equals = std::strchr(word, '=');
    const char* colon = std::strchr(word, ':');
    if (word[0] == '@')
        value = word + 1;
    else if (equals != nullptr)
        value = equals + 1;
    else if (colon != nullptr)
        value = colon + 1;
    else if (index + 1 < count && g_reviews[index + 1].verdict == OptionVerdict::valueOfSkipped)
        value = g_words[index + 1].optionString;
    char instead[LaunchSettings::optionsCapacity + 160];
    // review.instead is itself the format and value its one argument, so its text may hold a
    // single %s and must double any other percent sign.
    std::snprintf(instead, sizeof instead, review.instead, value);
    // The report gets the full replacement, while the warning below takes shortened forms of it
    // and of the word.
    reportValue("      write instead", instead);
    char shown[200];
    shortForm(word, std::strlen(word), shown);
    char written[200];
    shortForm(instead, std::strlen(instead), written);
    std::snprintf(warning, sizeof warning,
                  "word %d [%s] is an option of the java command, which the VM skips: write %s",
                  index + 1, shown, written);
}

// "-jar app.jar": the jar's Main-Class and Class-Path from its manifest, as
// the two lines to write.
void reportJarAdvice(const char* jar)
{
    // Static to keep the two 1024-byte values off the stack; readJarManifest clears it on each
    // call, so nothing of an earlier jar remains.
    static JarManifest manifest;
    ByteSource source;
    if (!openFileSource(jar, source)) {
        reportFact("      the jar", unopenedReason(jar));
        return;
    }
    JarRead read = readJarManifest(source, manifest);
    closeFileSource(source);
    // A jar without a manifest ends here too, with its reason and without the lines to write.
    if (read != JarRead::ok) {
        reportFact("      the jar's manifest", jarReadText(read));
        return;
    }
    reportBracketed("      its manifest's Main-Class", manifest.mainClass);
    if (manifest.classPath[0] != '\0') {
        reportBracketed("      its manifest's Class-Path", manifest.classPath);
        reportNote("      (a VM that follows it, as HotSpot does, loads those jars too)");
    }
    reportNote("      the two lines to write:");
    // Serves both lines in turn, so the class path line must be reported before the main class is
    // escaped into it.
    static char shown[LaunchSettings::optionsCapacity * 4];
    static char line[sizeof shown + 64];
    escapeInto(jar, std::strlen(jar), shown, sizeof shown);
    std::snprintf(line, sizeof line, "        java_options=-Djava.class.path=%s", shown);
    reportNote(line);
    // The class path line is still of use, so only the class is left for the user to fill in.
    if (manifest.mainClass[0] == '\0') {
        reportNote("        java_mainclass=THE MAIN CLASS (the manifest names none)");
        return;
    }
    escapeInto(manifest.mainClass, std::strlen(manifest.mainClass), shown, sizeof shown);
    std::snprintf(line, sizeof line, "        java_mainclass=%s", shown);
    reportNote(line);
}

// The warning for a word the VM skips or receives otherwise than meant;
// empty when there is none.
void wordWarning(const WordReview& r, int index, char (&warning)[warningCapacity])
{
    char word[200];
    shortForm(g_words[index].optionString, std::strlen(g_words[index].optionString), word);
    // The first case that fits wins, and a verdict goes before a cut. When none fits, warning
    // keeps what it held, which is why the caller sets it to empty beforehand.
    if (r.verdict == OptionVerdict::bareWord)
        std::snprintf(warning, sizeof warning,
                      "word %d [%s] is a bare word, which the VM skips: main receives null, "
                      "never an argument",
                      index + 1, word);
    else if (r.verdict == OptionVerdict::unknownOption)
        std::snprintf(warning, sizeof warning,
                      "word %d [%s] is not an option the VM knows: skipped without a word",
                      index + 1, word);
    else if (r.verdict == OptionVerdict::bootPathBefore)
        std::snprintf(warning, sizeof warning,
                      "word %d [%s] names a class library in place of or before the runtime's: a "
                      "VM of Java 9 or later refuses it, and the start fails",
                      index + 1, word);
    else if (r.cutBy != '\0')
        std::snprintf(warning, sizeof warning,
                      "word %d [%s] is cut: the %s in it ends the stretch the %s opened, so the "
                      "blank after it ends the word",
                      index + 1, word, r.cutBy == '\'' ? "apostrophe" : "double quote",
                      r.cutBy == '\'' ? "double quote" : "apostrophe");
}

void reportEntries(const char* value, char separator)
{
    static char entry[LaunchSettings::optionsCapacity];
    for (const char* at = value;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        // Copied without a length test, so value must be shorter than optionsCapacity, as a part
        // of a text that fits g_text is.
        std::memcpy(entry, at, length);
        entry[length] = '\0';
        const char* what = "a file";
        const char* warned = nullptr;  // the warning's words after the entry
        if (length > 0 && entry[length - 1] == '*') {
            what = "a wildcard: the VM never expands it (the java command does); name each jar";
            warned = "is a wildcard, which the VM never expands";
        } else if (length == 0) {
            // "a.jar" followed by a separator ends in an empty entry. It is named as such but
            // brings no warning.
            what = "empty";
        } else if (probePath(entry) == PathKind::missing) {
            what = "DOES NOT EXIST (seen from the working directory)";
            warned = "does not exist";
        } else if (probePath(entry) == PathKind::folder) {
            what = "a folder";
        }
        char label[64];
        // At most 40 bytes stand between the brackets: an entry of 40 is shown whole, one of 41 as
        // its first 37 and "...".
        std::snprintf(label, sizeof label, "entry [%.*s]", 40, entry);
        if (length > 40)
            std::snprintf(label, sizeof label, "entry [%.37s...]", entry);
        reportFact(label, what);
        if (warned != nullptr) {
            char shown[200];
            shortForm(entry, length, shown);
            char warning[warningCapacity];
            std::snprintf(warning, sizeof warning, "class path entry %s %s", shown, warned);
            reportWarning(warning);
        }
        if (end == nullptr)
            return;
        at = end + 1;
    }
}

}  // namespace

int reportOptionReview(const char* text)
{
    reportHeading("Options the VM receives");
    // Text beyond the buffer is left out, so the review covers at most optionsCapacity - 1 bytes.
    std::size_t length = strnlen(text, sizeof g_text - 1);
    std::memcpy(g_text, text, length);
    g_text[length] = '\0';
    int total = splitVmOptions(g_text, g_words, wordCapacity);
    // The split may count more words than the arrays hold; only the stored ones are reviewed,
    // while the full number is returned.
    int count = total < wordCapacity ? total : wordCapacity;
    char separator = classPathSeparator();
    OptionReview review;
    reviewOptions(g_words, count, separator, g_reviews, review);
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        const WordReview& r = g_reviews[i];
        reportWord(i + 1, g_words[i].optionString);
        char line[128];
        std::snprintf(line, sizeof line, "      %s", verdictText(r.verdict));
        reportNote(line);
        char warning[warningCapacity] = "";
        // Runs first so that its warning, which says what to write, takes the place of the general
        // one from wordWarning.
        if (r.instead != nullptr)
            reportInstead(r, i, count, warning);
        // The next word is taken for the jar only if the review tied it to this option; a -jar
        // standing last has none.
        if (std::strcmp(g_words[i].optionString, "-jar") == 0 && i + 1 < count &&
            g_reviews[i + 1].verdict == OptionVerdict::valueOfSkipped)
            reportJarAdvice(g_words[i + 1].optionString);
        if (r.quoted)
            reportNote("      its quotes stay in it: the VM receives them as part of the value");
        if (r.cutBy != '\0')
            reportNote(r.cutBy == '\''
                           ? "      its apostrophe ends the stretch its double quote opened"
                           : "      its double quote ends the stretch its apostrophe opened");
        if (warning[0] == '\0')
            wordWarning(r, i, warning);
        if (warning[0] != '\0')
            reportWarning(warning);
        if (r.wildcard)
            reportNote("      a class path entry ends in *: the VM never expands it");
        // overriddenBy is an index from 0 and negative when nothing overrides the word; the user
        // sees words counted from 1.
        if (r.overriddenBy >= 0) {
            std::snprintf(line, sizeof line, "      given again as word %d, whose value wins",
                          r.overriddenBy + 1);
            reportNote(line);
        }
        // A skipped option and its value count as two: if "-jar" is javaCommandOnly and "app.jar"
        // its valueOfSkipped, then with one accepted word the summary says 2 of 3.
        if (r.verdict == OptionVerdict::javaCommandOnly || r.verdict == OptionVerdict::bareWord ||
            r.verdict == OptionVerdict::unknownOption || r.verdict == OptionVerdict::valueOfSkipped)
            ++skipped;
    }
    char summary[96];
    std::snprintf(summary, sizeof summary, "skipped by the VM without a word: %d of %d", skipped,
                  count);
    reportNote(summary);
    // Without a word that sets the class path there are no entries to probe, so the default is
    // named and the review ends.
    if (review.classPathWord < 0) {
        reportBracketed("class path", ".");
        reportNote("(no -Djava.class.path: the VM's default, the working directory)");
        return total;
    }
    const char* value = classPathValue(g_words[review.classPathWord].optionString);
    char label[64];
    std::snprintf(label, sizeof label, "class path (word %d, the last that sets it)",
                  review.classPathWord + 1);
    reportBracketed(label, value);
    // Only the last class path is checked entry by entry, since the values it overrides are not
    // used.
    reportEntries(value, separator);
    return total;
}
