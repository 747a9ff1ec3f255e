#include "config_check.h"

#include <jni.h>

#include <cstdio>
#include <cstring>

#include "config_hints.h"
#include "launch_config.h"
#include "platform/check_files.h"
#include "report.h"
#include "status.h"
#include "text_mode.h"
#include "vm_bootstrap.h"
#include "vm_options.h"

namespace {

// 4095 bytes of option text hold at most 2048 words ("a a a ..."): every
// word the launcher would count gets a record here, not only the first 128.
constexpr int maxWordsInText = (LaunchSettings::optionsCapacity + 1) / 2;

struct Key {
    const char* name;
    char* field;
    std::size_t capacity;
};

// The text as the launcher sees it, and room for a value of any length.
char g_text[configTextCapacity];
char g_longValue[configTextCapacity + 1];
char g_options[LaunchSettings::optionsCapacity];
char g_mainClass[LaunchSettings::mainClassCapacity];
JavaVMOption g_words[maxWordsInText];

bool isSeparator(char c)
{
    return c == '_' || c == '-' || c == '.' || c == ' ';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text at `at` spells key when case and the separators _ - . and
// blank are disregarded; end is where the spelling stops.
bool looselySpelt(const char* text, std::size_t length, std::size_t at, const char* key,
                  std::size_t& end)
{
    std::size_t i = at;
    bool first = true;
    for (const char* k = key; *k != '\0'; ++k) {
        if (isSeparator(*k))
            continue;
        while (!first && i < length && isSeparator(text[i]))
            ++i;
        if (i >= length || lower(text[i]) != *k)
            return false;
        ++i;
        first = false;
    }
    end = i;
    return true;
}

// Reports the first place where the key is spelt in another case or with
// other separators; false when there is none.
bool reportNearMiss(const char* text, std::size_t length, const char* key)
{
    unsigned line = 1;
    for (std::size_t at = 0; at < length; ++at) {
        std::size_t end;
        if (looselySpelt(text, length, at, key, end)) {
            char where[48];
            std::snprintf(where, sizeof where, "near miss on line %u", line);
            reportBytes(where, text + at, end - at);
            reportNote("(keys are matched exactly, case and underscores included)");
            return true;
        }
        // A CR LF pair reaches the text as one LF already.
        if (text[at] == '\n' || text[at] == '\r')
            ++line;
    }
    return false;
}

// One key: its value against its field, or why the launcher takes none.
bool checkKey(const Key& key, const char* text, std::size_t length, ConfigFacts& facts)
{
    std::size_t limit = key.capacity - 1;
    if (findKeyValue(text, length, key.name, key.field, key.capacity)) {
        std::size_t valueLength = std::strlen(key.field);
        char label[64];
        std::snprintf(label, sizeof label, "%s (%lu of %lu bytes)", key.name,
                      static_cast<unsigned long>(valueLength), static_cast<unsigned long>(limit));
        reportBracketed(label, key.field);
        reportKeyInComment(text, length, key.name);
        // The option words split at blanks anyway; the other values keep them.
        reportValueEdges(key.name, key.field, std::strcmp(key.name, "java_options") != 0);
        return true;
    }
    if (findKeyValue(text, length, key.name, g_longValue, sizeof g_longValue)) {
        char label[96];
        std::snprintf(label, sizeof label, "%s: too long, %lu of %lu bytes",
                      key.name, static_cast<unsigned long>(std::strlen(g_longValue)),
                      static_cast<unsigned long>(limit));
        reportNote(label);
        reportNote("(a longer value is refused, never cut)");
        if (std::strcmp(key.name, "java_options") == 0)
            reportLongClassPath(g_longValue, limit);
        if (facts.problem[0] == '\0')
            std::snprintf(facts.problem, sizeof facts.problem, "%s is too long", key.name);
        return false;
    }
    char label[64];
    std::snprintf(label, sizeof label, "%s: missing", key.name);
    reportNote(label);
    if (!reportNearMiss(text, length, key.name))
        reportMisspeltKey(text, length, key.name);
    if (facts.problem[0] == '\0')
        std::snprintf(facts.problem, sizeof facts.problem, "%s is missing", key.name);
    return false;
}

void reportWords(const char* options, ConfigFacts& facts)
{
    std::memcpy(g_options, options, sizeof g_options);
    std::size_t length = strnlen(g_options, sizeof g_options - 1);
    g_options[length] = '\0';
    int count = splitVmOptions(g_options, g_words, maxWordsInText);
    facts.optionWords = count;
    char label[96];
    std::snprintf(label, sizeof label, "option words: %d of %d (%lu of %lu bytes of option text)",
                  count, maxVmOptions, static_cast<unsigned long>(length),
                  static_cast<unsigned long>(LaunchSettings::optionsCapacity - 1));
    reportNote(label);
    // Each word is listed with its verdict under the options the VM receives.
    if (count > maxVmOptions)
        reportNote("more than 128 words: the launcher refuses them without calling the VM");
}

void reportClass(const char* mainClass)
{
    std::memcpy(g_mainClass, mainClass, sizeof g_mainClass);
    g_mainClass[sizeof g_mainClass - 1] = '\0';
    slashClassName(g_mainClass);
    reportValue("FindClass receives", g_mainClass);
}

}  // namespace

int checkConfiguration(ConfigFacts& facts)
{
    facts = {};
    reportHeading("Configuration");

    // The prediction itself comes from the launcher's own step.
    StepStatus loaded = loadJvmArguments();

    std::FILE* file = probePath(g_pathBuffer) == PathKind::file ? std::fopen(g_pathBuffer, "rb")
                                                                 : nullptr;
    if (file == nullptr) {
        reportFact("found", "no");
        reportFact("why", unopenedReason(g_pathBuffer));
        std::snprintf(facts.problem, sizeof facts.problem, "no configuration file (%s)",
                      unopenedReason(g_pathBuffer));
        return loaded == stepOk ? launchOk : launchNoArguments;
    }
    // The same reading as the launcher's: text mode into the same area,
    // ending at the first NUL byte.
    std::memset(g_text, 0, sizeof g_text);
    std::size_t delivered = readTextMode(file, g_text, sizeof g_text);
    std::fclose(file);
    std::size_t length = strnlen(g_text, delivered);
    char found[96];
    std::snprintf(found, sizeof found, "yes, %lu bytes of text (the launcher reads up to %lu)",
                  static_cast<unsigned long>(length),
                  static_cast<unsigned long>(configTextCapacity));
    reportFact("found", found);
    reportTextCut(g_text, delivered, length);

    static char options[LaunchSettings::optionsCapacity];
    static char mainClass[LaunchSettings::mainClassCapacity];
    const Key keys[] = {
        {"java_jvmpath", facts.jvmPath, sizeof facts.jvmPath},
        {"java_options", options, sizeof options},
        {"java_mainclass", mainClass, sizeof mainClass},
    };
    bool present[3];
    for (int i = 0; i < 3; ++i)
        present[i] = checkKey(keys[i], g_text, length, facts);
    facts.jvmPathKnown = present[0];
    if (present[1])
        reportWords(options, facts);
    if (present[2]) {
        ClassNameKind kind = reportClassName(mainClass);
        facts.mainClassIsName = kind == ClassNameKind::javaName;
        facts.mainClassRefused = kind == ClassNameKind::refused;
        reportClass(mainClass);
    }
    if (loaded == stepFileNotOpened)
        reportFact("note", "the file could not be opened when the launcher's own reading tried");
    return loaded == stepOk ? launchOk : launchNoArguments;
}
