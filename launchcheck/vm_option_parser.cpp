// HotSpot 17's own reading (arguments.cpp): a flag's name is made of
// letters, digits and '_', at most 255 of them; "+N" and "-N" switch it,
// "N=v" sets it (a list flag such as CompileCommand adds a line), "N:=v"
// sets a string flag anew. Any other -XX word sets nothing: the VM skips it
// when it names no flag it has and refuses it otherwise.
#include "vm_option_parser.h"

#include <cstring>

namespace {

constexpr int refused = -1;
constexpr int tooMany = -2;

bool startsWith(const char* word, const char* text)
{
    return std::strncmp(word, text, std::strlen(text)) == 0;
}

bool nameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the name at text, or 0 when it is empty or longer than
// HotSpot reads.
std::size_t nameLength(const char* text)
{
    std::size_t length = 0;
    while (nameCharacter(text[length]))
        ++length;
    return length < flagNameCapacity ? length : 0;
}

// The C library's isspace in the "C" locale, which HotSpot's files use.
bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Appends one character of a word; false when out is full.
bool put(char* out, std::size_t capacity, std::size_t& used, char c)
{
    if (used >= capacity)
        return false;
    out[used++] = c;
    return true;
}

// A settings file (process_settings_file): tokens end at a newline or an
// unquoted blank, a quote inside a token opens or closes a stretch, '#'
// between tokens comments out the rest of the line, and reading stops at
// a token of 1023 characters, which is taken as it stands.
int settingsWords(const char* text, std::size_t length, char* out, std::size_t capacity,
                  const char** words, int wordCapacity)
{
    constexpr std::size_t tokenCapacity = 1024;
    int count = 0;
    std::size_t used = 0;
    std::size_t token = 0;
    bool between = true;
    bool comment = false;
    char quote = '\0';
    auto begin = [&]() {
        if (count >= wordCapacity)
            return false;
        words[count++] = out + used;
        return put(out, capacity, used, '-') && put(out, capacity, used, 'X') &&
               put(out, capacity, used, 'X') && put(out, capacity, used, ':');
    };
    for (std::size_t i = 0; i < length && token < tokenCapacity - 1; ++i) {
        char c = text[i];
        if (between) {
            if (comment) {
                comment = c != '\n';
            } else if (c == '#') {
                comment = true;
            } else if (!blank(c)) {
                between = false;
                token = 1;
                if (!begin() || !put(out, capacity, used, c))
                    return tooMany;
            }
        } else if (c == '\n' || (quote == '\0' && blank(c))) {
            if (!put(out, capacity, used, '\0'))
                return tooMany;
            between = true;
            quote = '\0';
            token = 0;
        } else if (quote == '\0' && (c == '\'' || c == '"')) {
            quote = c;
        } else if (quote != '\0' && c == quote) {
            quote = '\0';
        } else {
            ++token;
            if (!put(out, capacity, used, c))
                return tooMany;
        }
    }
    if (!between && !put(out, capacity, used, '\0'))
        return tooMany;
    return count;
}

// An options file (parse_options_buffer): words end at a blank; a quote
// runs to the next one of its kind, and one left open refuses the file.
int optionWords(const char* text, std::size_t length, char* out, std::size_t capacity,
                const char** words, int wordCapacity)
{
    int count = 0;
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < length) {
        while (at < length && blank(text[at]))
            ++at;
        if (at >= length)
            break;
        if (count >= wordCapacity)
            return tooMany;
        words[count++] = out + used;
        while (at < length && !blank(text[at])) {
            char c = text[at];
            if (c == '\'' || c == '"') {
                ++at;
                while (at < length && text[at] != c) {
                    if (!put(out, capacity, used, text[at++]))
                        return tooMany;
                }
                if (at >= length)
                    return refused;
                ++at;
            } else {
                if (!put(out, capacity, used, c))
                    return tooMany;
                ++at;
            }
        }
        if (!put(out, capacity, used, '\0'))
            return tooMany;
    }
    return count;
}

}  // namespace

FlagWord parseFlagWord(const char* word)
{
    FlagWord flag = {};
    flag.form = FlagForm::notFlag;
    if (!startsWith(word, "-XX:"))
        return flag;
    flag.form = FlagForm::malformed;
    const char* text = word + 4;
    std::size_t length = 0;
    if (*text == '+' || *text == '-') {
        length = nameLength(text + 1);
        if (length == 0 || text[1 + length] != '\0')
            return flag;
        flag.form = *text == '+' ? FlagForm::on : FlagForm::off;
        std::memcpy(flag.name, text + 1, length);
    } else {
        length = nameLength(text);
        if (length == 0)
            return flag;
        if (text[length] == '=') {
            flag.form = FlagForm::value;
            flag.value = text + length + 1;
        } else if (text[length] == ':' && text[length + 1] == '=') {
            flag.form = FlagForm::reset;
            flag.value = text + length + 2;
        } else {
            return flag;
        }
        std::memcpy(flag.name, text, length);
    }
    flag.name[length] = '\0';
    return flag;
}

bool flagValue(const char* word, const char* name, const char*& value)
{
    FlagWord flag = parseFlagWord(word);
    if ((flag.form != FlagForm::value && flag.form != FlagForm::reset) ||
        std::strcmp(flag.name, name) != 0)
        return false;
    value = flag.value;
    return true;
}

bool parseProperty(const char* word, char* name, std::size_t capacity, const char*& value)
{
    if (!startsWith(word, "-D") || capacity == 0)
        return false;
    const char* text = word + 2;
    const char* equals = std::strchr(text, '=');
    std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - text) : std::strlen(text);
    if (length >= capacity)
        return false;
    std::memcpy(name, text, length);
    name[length] = '\0';
    value = equals != nullptr ? equals + 1 : text + length;
    return true;
}

bool readsAsTrue(const char* value)
{
    const char expected[] = "true";
    for (std::size_t i = 0; i < sizeof expected; ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i])
            return false;
    }
    return true;
}

OptionsFile optionsFileOf(const char* word, const char*& path)
{
    // HotSpot matches these two by their text with '=', never ":=".
    const char settings[] = "-XX:Flags=";
    const char options[] = "-XX:VMOptionsFile=";
    if (startsWith(word, settings)) {
        path = word + sizeof settings - 1;
        return OptionsFile::settings;
    }
    if (startsWith(word, options)) {
        path = word + sizeof options - 1;
        return OptionsFile::options;
    }
    return OptionsFile::none;
}

int optionsFileWords(OptionsFile kind, const char* text, std::size_t length, char* out,
                     std::size_t capacity, const char** words, int wordCapacity)
{
    if (kind == OptionsFile::settings)
        return settingsWords(text, length, out, capacity, words, wordCapacity);
    if (kind == OptionsFile::options)
        return optionWords(text, length, out, capacity, words, wordCapacity);
    return 0;
}
