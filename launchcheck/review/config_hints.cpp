/*
 * Explains what is odd in the configuration text and its values, in notes meant for the person who
 * wrote the file. checkConfiguration and its helpers call in here after reading the text: for a
 * key that is missing, too long or inside a comment, for blanks around a value, and for a NUL byte
 * that ends the text early. classNameKind sorts a main class name by who would accept it, and
 * reportClassName turns that into notes or a warning. Nothing is kept between calls, and the
 * reasons passed around are string literals, so they need no freeing.
 */
#include "config_hints.h"

#include <cstdio>
#include <cstring>

#include "launch_config.h"
#include "launch_settings.h"
#include "report.h"
#include "warnings.h"

namespace {

// Bytes from 0x80 up count as letters, so names with accented letters stay whole in either UTF-8
// or an ANSI code page. A dash, a dot or a blank ends a word.
bool nameByte(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$' || u >= 0x80;
}

// Whether a and b differ by one letter missing, added or changed, or by two
// neighbours swapped.
bool oneEditApart(const char* a, std::size_t aLength, const char* b, std::size_t bLength)
{
    if (aLength == bLength) {
        std::size_t first = 0;
        while (first < aLength && a[first] == b[first])
            ++first;
        // Identical words are no near miss.
        if (first == aLength)
            return false;
        // One changed letter: everything after the first difference must agree.
        if (std::memcmp(a + first + 1, b + first + 1, aLength - first - 1) == 0)
            return true;
        // Two swapped neighbours: java_jvmpaht and java_jvmpath first differ at index 10, where h
        // and t cross over, and nothing is left to compare after them.
        return first + 1 < aLength && a[first] == b[first + 1] && a[first + 1] == b[first] &&
               std::memcmp(a + first + 2, b + first + 2, aLength - first - 2) == 0;
    }
    if (aLength + 1 == bLength)
        return oneEditApart(b, bLength, a, aLength);
    if (aLength != bLength + 1)
        return false;
    std::size_t i = 0;
    while (i < bLength && a[i] == b[i])
        ++i;
    // Skips the extra letter in a and compares the rest: java_options against java_optons stops at
    // index 8, and "ons" equals "ons". If the extra letter is the last one, zero bytes are
    // compared and the result is true.
    return std::memcmp(a + i + 1, b + i, bLength - i) == 0;
}

// CR and LF each count as a line end, so the number is right only for text in which a CR LF pair
// has already become one LF.
unsigned lineAt(const char* text, std::size_t at)
{
    unsigned line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            ++line;
    }
    return line;
}

}  // namespace

// Compares whole words with the key and reports the first that is one edit away. checkKey asks
// this last, after the exact search and the one that disregards case and separators have both
// failed.
bool reportMisspeltKey(const char* text, std::size_t length, const char* key)
{
    std::size_t keyLength = std::strlen(key);
    for (std::size_t at = 0; at < length;) {
        if (!nameByte(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < length && nameByte(text[end]))
            ++end;
        if (oneEditApart(text + at, end - at, key, keyLength)) {
            char where[48];
            std::snprintf(where, sizeof where, "near miss on line %u", lineAt(text, at));
            reportBytes(where, text + at, end - at);
            reportNote("(one letter away from the key: keys are matched exactly)");
            return true;
        }
        // Jumps over the whole word, so that its tail is not taken for a word of its own.
        at = end;
    }
    return false;
}

// Only the first place the key stands is judged, because that is the one the launcher takes. A
// later mention in a comment does not matter.
bool reportKeyInComment(const char* text, std::size_t length, const char* key)
{
    std::size_t keyLength = std::strlen(key);
    for (std::size_t at = 0; at + keyLength <= length; ++at) {
        if (std::memcmp(text + at, key, keyLength) != 0)
            continue;
        // Walks back to the start of the line, then over its indentation, to reach the first
        // character that tells whether the line is a comment.
        std::size_t start = at;
        while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
            --start;
        while (start < at && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        // The first place is outside a comment, so the search ends here instead of going on to
        // later places.
        if (start == at || (text[start] != '#' && text[start] != '!'))
            return false;
        char note[160];
        std::snprintf(note, sizeof note,
                      "%s: found inside a comment on line %u; the launcher takes the first "
                      "place the key stands, comments included",
                      key, lineAt(text, at));
        reportNote(note);
        return true;
    }
    return false;
}

namespace {

// Whether the bytes are UTF-8 as JNI takes them: sequences of one to three
// bytes (modified UTF-8 writes a letter beyond U+FFFF as two of three).
bool jniUtf8(const char* value)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(value); *c != 0;) {
        // The first byte tells how many more belong to the letter. A stray continuation byte, or a
        // lead byte of a four-byte sequence, gives -1 and fails.
        int follow = *c < 0x80 ? 0 : (*c & 0xE0) == 0xC0 ? 1 : (*c & 0xF0) == 0xE0 ? 2 : -1;
        if (follow < 0)
            return false;
        ++c;
        for (int i = 0; i < follow; ++i, ++c) {
            // The closing NUL fails this test too, so a sequence cut off at the end is refused
            // without reading past the string. An ANSI 0xE9 followed by a plain letter also fails
            // here, as it announces two more bytes.
            if ((*c & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

// Why HotSpot finds no class of a name the Windows test VM still takes, or null.
const char* hotSpotRefusal(const char* value, std::size_t length)
{
    if (value[0] == '.' || value[0] == '/')
        return "it starts with a dot, and HotSpot takes no empty package name";
    if (!jniUtf8(value))
        return "its bytes are no UTF-8 of JNI's kind (a letter of the ANSI code page, or one "
               "beyond U+FFFF), and HotSpot finds no class of such a name";
    if (std::strchr(value, ':') != nullptr)
        return "HotSpot finds no class whose name holds a colon";
    if (std::strchr(value, '[') != nullptr)
        return "HotSpot takes no [ inside a class name";
    // A name such as Lapp/Main; is let through here, and classNameKind explains it later.
    bool envelope = value[0] == 'L' && value[length - 1] == ';';
    if (std::strchr(value, ';') != nullptr && !envelope)
        return "HotSpot takes no ; inside a class name";
    // Starts at 1 because a leading dot or slash was handled above. In app..Main the second dot,
    // at index 4, follows another and marks an empty part.
    for (std::size_t i = 1; i < length; ++i) {
        bool cut = value[i] == '.' || value[i] == '/';
        bool cutBefore = value[i - 1] == '.' || value[i - 1] == '/';
        if (cut && (cutBefore || i + 1 == length))
            return i + 1 == length ? "it ends in a dot, and HotSpot takes no empty name after it"
                                   : "an empty part between dots, which HotSpot takes in no name";
    }
    return nullptr;
}

// Why the value is no name the Java language writes, or null.
const char* javaNameProblem(const char* value, std::size_t length)
{
    if (length == 0)
        return "it is empty";
    // Written as java_mainclass==app.Main, the key takes the first = and the value becomes
    // =app.Main.
    if (value[0] == '=' || value[0] == ':' || value[0] == ' ' || value[0] == '\t')
        return "the key takes the one byte after it as its separator, so a blank or a second "
               "separator there starts the value";
    if (value[length - 1] == ' ' || value[length - 1] == '\t')
        return "it ends in blanks, which are part of the value";
    if (length > 6 && std::strcmp(value + length - 6, ".class") == 0)
        return "it names a class file: write the class name without .class";
    // True where a new part of the name must begin. A dot there means an empty part, a digit there
    // is refused, and if it is still true after the loop the name ended in a dot.
    bool segmentStart = true;
    for (std::size_t at = 0; at < length; ++at) {
        char c = value[at];
        if (c == '.' || c == '/') {
            if (segmentStart)
                return "an empty part between dots";
            segmentStart = true;
        } else if (!nameByte(c) || (segmentStart && c >= '0' && c <= '9')) {
            return "a byte that no Java name holds";
        } else {
            segmentStart = false;
        }
    }
    return segmentStart ? "it ends in a dot" : nullptr;
}

}  // namespace

// Sorts a name from the strictest verdict down, and the order matters: the later helpers rely on
// the earlier tests. why is null exactly when the result is javaName, and otherwise points to a
// literal.
ClassNameKind classNameKind(const char* value, const char*& why)
{
    std::size_t length = std::strlen(value);
    why = nullptr;
    if (length == 0) {
        why = "it is empty, and HotSpot finds no class of an empty name";
        return ClassNameKind::refusedByHotSpot;
    }
    if (value[0] == '[') {
        why = "it names an array class, which has no main";
        return ClassNameKind::refused;
    }
    why = hotSpotRefusal(value, length);
    if (why != nullptr)
        return ClassNameKind::refusedByHotSpot;
    why = javaNameProblem(value, length);
    if (why == nullptr)
        return ClassNameKind::javaName;
    // The reason found so far for Lapp/Main; is only that ; belongs in no name. This replaces it
    // with what the VMs make of such a name.
    if (value[0] == 'L' && value[length - 1] == ';')
        why = "HotSpot takes the class between L and ; (a descriptor), another VM the whole name";
    return ClassNameKind::vmName;
}

ClassNameKind reportClassName(const char* value)
{
    const char* why = nullptr;
    ClassNameKind kind = classNameKind(value, why);
    if (kind == ClassNameKind::javaName)
        return kind;
    char note[256];
    if (kind == ClassNameKind::refused) {
        std::snprintf(note, sizeof note,
                      "java_mainclass is no Java class name, and no VM finds a class of it: %s",
                      why);
        reportNote(note);
        return kind;
    }
    // Asked again because for refusedByHotSpot why holds HotSpot's reason. A name in ANSI letters
    // can be refused there and still have no problem here, and then only the warning appears.
    const char* javaWhy = javaNameProblem(value, std::strlen(value));
    if (javaWhy != nullptr) {
        std::snprintf(note, sizeof note, "java_mainclass is no Java class name: %s", javaWhy);
        reportNote(note);
    }
    if (kind == ClassNameKind::vmName) {
        // The VM still looks for it: the dry run, or the launcher, tells.
        if (why != javaWhy) {
            std::snprintf(note, sizeof note, "(%s)", why);
            reportNote(note);
        }
        reportNote("(the VM still looks a class of this very name up: it is no bad name to it)");
        return kind;
    }
    char shown[128];
    // Only the first 80 bytes are shown, so that a long value does not crowd the reason out of the
    // warning.
    escapeInto(value, strnlen(value, 80), shown, sizeof shown);
    char warning[warningCapacity];
    std::snprintf(warning, sizeof warning, "java_mainclass [%s]: %s", shown, why);
    reportWarning(warning);
    return kind;
}

// Finds the part of the value that was probably meant, between start and end, and prints the line
// that would give just that. Returns false without printing when nothing surrounds it.
bool reportValueEdges(const char* key, const char* value, bool trailingMatters)
{
    std::size_t length = std::strlen(value);
    std::size_t start = 0;
    while (start < length && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    bool leading = start > 0;
    // For "java_mainclass = app.Main" the blank after the key is the separator and the value is "=
    // app.Main". Skipping the = and the blank leaves app.Main.
    if (start < length && (value[start] == '=' || value[start] == ':')) {
        leading = true;
        ++start;
        while (start < length && (value[start] == ' ' || value[start] == '\t'))
            ++start;
    }
    std::size_t end = length;
    // The blanks are trimmed even when trailingMatters is false; that flag only decides whether
    // they are worth a note by themselves.
    while (end > start && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    bool trailing = trailingMatters && end < length;
    if (!leading && !trailing)
        return false;
    char note[160];
    std::snprintf(note, sizeof note,
                  "%s: %s: the launcher takes the one byte after the key as its separator and "
                  "keeps every other blank in the value",
                  key, leading ? "blanks or a second separator around =" : "blanks after the value");
    reportNote(note);
    char line[LaunchSettings::optionsCapacity + 64];
    std::snprintf(line, sizeof line, "%s=%.*s", key, static_cast<int>(end - start), value + start);
    reportValue("write instead", line);
    return true;
}

// Called when java_options does not fit its field; limit is the most bytes the field takes.
void reportLongClassPath(const char* options, std::size_t limit)
{
    const char* word = std::strstr(options, "-Djava.class.path=");
    if (word == nullptr)
        return;
    // Counts the whole word, including the -Djava.class.path= in front, up to the next blank or
    // tab.
    std::size_t length = std::strcspn(word, " \t");
    std::size_t total = std::strlen(options);
    // Only when the class path is what does not fit.
    if (total - length > limit)
        return;
    char note[320];
    std::snprintf(note, sizeof note,
                  "the class path takes %lu of these bytes: name one jar in -Djava.class.path "
                  "(for instance lib/app.jar) whose manifest lists the others in its Class-Path "
                  "line, relative to that jar; a VM that follows it (HotSpot does) loads them all",
                  static_cast<unsigned long>(length));
    reportNote(note);
}

// delivered is how many bytes were read and length how many come before the first NUL, so equal
// numbers mean that nothing was cut.
void reportTextCut(const char* bytes, std::size_t delivered, std::size_t length)
{
    if (length >= delivered)
        return;
    char note[256];
    // The launcher's own rule, which its failure box names the file by.
    if (textLooksUtf16(bytes, delivered)) {
        // In UTF-16 a plain letter has a zero byte beside it: a file starting FF FE 6A 00 ends as
        // text after 3 bytes.
        std::snprintf(note, sizeof note,
                      "the file is saved as UTF-16: its NUL bytes end the text after %lu bytes, "
                      "so no key is found; save it as ANSI or UTF-8 text",
                      static_cast<unsigned long>(length));
    } else {
        std::snprintf(note, sizeof note,
                      "a NUL byte ends the text after %lu of %lu bytes: nothing behind it is read",
                      static_cast<unsigned long>(length), static_cast<unsigned long>(delivered));
    }
    reportNote(note);
}
