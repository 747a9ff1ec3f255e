// One reading of the VM's option words, as HotSpot reads them: the -XX
// flag spellings (-XX:+N, -XX:-N, -XX:N=v, -XX:N:=v), system properties
// as the runtime reads their values, and the words of the options files
// (-XX:Flags=, -XX:VMOptionsFile=). Every part of the check that asks what
// an option sets asks here.
#pragma once

#include <cstddef>

// HotSpot reads at most this many characters of a flag's name.
constexpr std::size_t flagNameCapacity = 256;

enum class FlagForm {
    notFlag,    // no -XX: word
    on,         // -XX:+N
    off,        // -XX:-N
    value,      // -XX:N=v (a string flag that adds up takes one more line)
    reset,      // -XX:N:=v (a string flag set anew)
    malformed,  // -XX:... of no form HotSpot sets a flag from: it skips or refuses it
};

struct FlagWord {
    FlagForm form;
    char name[flagNameCapacity];  // "" unless on, off, value or reset
    const char* value;            // inside the word, for value and reset; else null
};

// How HotSpot reads word as a flag's setting. Pure.
FlagWord parseFlagWord(const char* word);

// Whether word sets the flag name to a value (-XX:name=v or -XX:name:=v),
// with value pointing at v inside word. Pure.
bool flagValue(const char* word, const char* name, const char*& value);

// For a -Dname[=value] word: the property's name (false when it does not
// fit capacity - 1 bytes or word is no -D word) and its value inside word,
// "" without '=' (the runtime's reading of -Dname). Pure.
bool parseProperty(const char* word, char* name, std::size_t capacity, const char*& value);

// Boolean.parseBoolean: "true" in any case. Pure.
bool readsAsTrue(const char* value);

enum class OptionsFile {
    none,
    settings,  // -XX:Flags=FILE: flag settings without "-XX:", '#' comments
    options,   // -XX:VMOptionsFile=FILE: option words, as on a command line
};

// Which options file word names, and its path inside word; none for any
// other word. Pure.
OptionsFile optionsFileOf(const char* word, const char*& path);

// The words of an options file's text as the VM takes them, each written
// into out with its '\0' (a settings file's with "-XX:" in front), their
// starts in words. The count; -1 when the VM refuses the text (a quote
// left open in an options file); -2 when the words do not fit. Pure.
int optionsFileWords(OptionsFile kind, const char* text, std::size_t length, char* out,
                     std::size_t capacity, const char** words, int wordCapacity);
