// The option review: what the VM makes of each word of the option list, as
// HotSpot does when it is created through JNI with ignoreUnrecognized set:
// options only the java command knows, bare words and -X options it does
// not know are skipped without a word. Pure: no file is looked at here.
#pragma once

#include <jni.h>

#include <cstddef>

enum class OptionVerdict {
    vmOption,         // an option the VM takes as it stands
    advancedOption,   // -XX:...: taken when the VM knows the flag, else skipped
    classPath,        // -Djava.class.path=...
    javaCommandOnly,  // an option of the java command: skipped, advice says what to write
    valueOfSkipped,   // the bare word after such an option: skipped with it
    bareWord,         // no leading '-': skipped
    unknownOption,    // a '-' word the VM does not know: skipped
    bootPathBefore,   // -Xbootclasspath: or /p:: refused by a VM of Java 9 or later
};

// Bytes of the word that name its setting, for telling repeats apart.
constexpr std::size_t optionKeyCapacity = 128;

struct WordReview {
    OptionVerdict verdict;
    // javaCommandOnly: what to write instead, a format whose %s is the
    // option's value (the next word, or the part after '='); else null.
    const char* instead;
    bool quoted;        // the word holds a quote, which the VM receives with it
    // The quote that ended a stretch the other kind of quote opened, with a
    // word after this one: the launcher shares one flag for both, so the
    // blank after it ended the word ('\0' when none did).
    char cutBy;
    bool wildcard;      // classPath: an entry ending in '*', which the VM never expands
    int overriddenBy;   // the later word whose value wins over this one, or -1
};

struct OptionReview {
    int count;           // words reviewed (at most the capacity given)
    int classPathWord;   // the -Djava.class.path word that wins, or -1 ("." then)
};

// Reviews words[0, count) into reviews (capacity records at least count).
// pathSeparator is the class path separator of the launcher's platform.
void reviewOptions(const JavaVMOption* words, int count, char pathSeparator,
                   WordReview* reviews, OptionReview& review);

// The value of a class path word: the bytes after "-Djava.class.path=".
const char* classPathValue(const char* word);

// Short words for a verdict, as the report prints them.
const char* verdictText(OptionVerdict verdict);
