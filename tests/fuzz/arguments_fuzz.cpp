// Command-line arguments joining the option text. The input is cut at its
// NUL bytes: the first piece is the configured option text, the others are
// argv[1] onwards; the first argument also serves as a raw Windows tail.
// appendArguments, buildCommandTail and appendCommandLine (with the raw tail
// and with the rebuilt one) are each checked against the plain rule.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "command_tail.h"
#include "fuzz_check.h"
#include "launch_settings.h"

namespace {

constexpr std::size_t optionRoom = sizeof LaunchSettings::java_options - 1;
constexpr char programName[] = "launcher";

void setOptions(const std::string& configured)
{
    std::memcpy(LaunchSettings::java_options, configured.data(), configured.size());
    LaunchSettings::java_options[configured.size()] = '\0';
}

// The option text, checked to end inside its field.
bool optionsEqual(const std::string& expected)
{
    std::size_t length = strnlen(LaunchSettings::java_options, sizeof LaunchSettings::java_options);
    FUZZ_CHECK(length <= optionRoom);
    return length == expected.size() &&
           std::memcmp(LaunchSettings::java_options, expected.data(), length) == 0;
}

// A blank and the text, when both fit in 4095 bytes.
bool appendReference(std::string& text, std::string_view addition)
{
    if (text.size() + 1 + addition.size() > optionRoom)
        return false;
    text += ' ';
    text += addition;
    return true;
}

// The tail a Windows start-up would hand over for these arguments.
void referenceTail(const std::vector<std::string_view>& arguments, std::string& tail)
{
    tail.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
        if (i > 0)
            tail += ' ';
        if (quoted)
            tail += '"';
        tail += argument;
        if (quoted)
            tail += '"';
    }
}

void checkAppendCommandLine(const std::string& configured, const char* tail)
{
    setOptions(configured);
    StepStatus status = appendCommandLine(tail);
    std::string expected = configured;
    bool ok = tail != nullptr && (tail[0] == '\0' || appendReference(expected, tail));
    FUZZ_CHECK((status == stepOk) == ok);
    FUZZ_CHECK(status == stepOk || status == stepFailed);
    // A failure leaves the configured text as it was.
    FUZZ_CHECK(optionsEqual(ok ? expected : configured));
}

void checkCommandTail(char** argv, int argc, const std::string& expected, std::size_t capacity)
{
    std::unique_ptr<char[]> out(new char[capacity]);
    bool built = buildCommandTail(argc, argv, out.get(), capacity);
    std::size_t length = strnlen(out.get(), capacity);
    FUZZ_CHECK(length < capacity);
    FUZZ_CHECK(built == (expected.size() <= capacity - 1));
    if (built)
        FUZZ_CHECK(length == expected.size() && std::memcmp(out.get(), expected.data(), length) == 0);
    else
        FUZZ_CHECK(length == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One heap block holds the input and a final NUL; its pieces are the
    // configured text and the NUL-terminated arguments, as argv holds them.
    std::unique_ptr<char[]> block(new char[size + 1]);
    std::memcpy(block.get(), data, size);
    block[size] = '\0';
    static std::vector<char*> argv;
    static std::vector<std::string_view> arguments;
    argv.assign(1, const_cast<char*>(programName));
    arguments.clear();
    std::size_t configuredLength = strnlen(block.get(), size);
    for (std::size_t at = configuredLength; at < size;) {
        char* argument = block.get() + at + 1;
        std::size_t length = strnlen(argument, size - at - 1);
        argv.push_back(argument);
        arguments.emplace_back(argument, length);
        at += 1 + length;
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);
    if (configuredLength > optionRoom)
        configuredLength = optionRoom;
    const std::string configured(block.get(), configuredLength);

    // Console build: one blank and each argument, up to the first that does not fit.
    setOptions(configured);
    StepStatus status = appendArguments(argc, argv.data());
    static std::string expected;
    expected = configured;
    bool ok = true;
    for (std::string_view argument : arguments) {
        if (!appendReference(expected, argument)) {
            ok = false;
            break;
        }
    }
    FUZZ_CHECK((status == stepOk) == ok);
    FUZZ_CHECK(status == stepOk || status == stepFailed);
    FUZZ_CHECK(optionsEqual(expected));

    // Linux windowed build: the rebuilt tail, in the real size and a small one.
    static std::string tail;
    referenceTail(arguments, tail);
    checkCommandTail(argv.data(), argc, tail, sizeof LaunchSettings::java_options);
    checkCommandTail(argv.data(), argc, tail, 1 + configured.size() % 512);

    static char built[sizeof LaunchSettings::java_options];
    bool fits = buildCommandTail(argc, argv.data(), built, sizeof built);
    checkAppendCommandLine(configured, fits ? built : nullptr);

    // Windows windowed build: a raw tail, quotes and all.
    if (argc > 1)
        checkAppendCommandLine(configured, argv[1]);
    return 0;
}
