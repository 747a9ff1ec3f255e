/*
 * Adds the launcher's arguments to the shared text LaunchSettings::java_options, as one tail or
 * one by one, as LaunchArguments::windowed says. A LaunchArguments holds pointers only, so the
 * strings behind it must live until appendLaunchArguments has run.
 */
#include "arguments.h"

#include <cstring>

#include "command_tail.h"
#include "launch_settings.h"

namespace {

// Appends a blank and text to java_options, or nothing when both would not fit.
bool appendOptionText(std::size_t& length, const char* text)
{
    constexpr std::size_t room = sizeof LaunchSettings::java_options - 1;
    std::size_t textLength = std::strlen(text);
    // The first test keeps the unsigned subtraction from wrapping. With room 4095 and length 4090,
    // a text of 4 bytes still fits behind its blank; one of 5 does not.
    if (length >= room || textLength > room - length - 1)
        return false;
    char* end = LaunchSettings::java_options + length;
    end[0] = ' ';
    std::memcpy(end + 1, text, textLength);
    end[1 + textLength] = '\0';
    length += 1 + textLength;
    return true;
}

}  // namespace

StepStatus appendCommandLine(const char* tail)
{
    if (tail == nullptr)
        return stepFailed;
    if (tail[0] == '\0')
        return stepOk;
    std::size_t length = std::strlen(LaunchSettings::java_options);
    return appendOptionText(length, tail) ? stepOk : stepFailed;
}

StepStatus appendArguments(int argc, char** argv)
{
    std::size_t length = std::strlen(LaunchSettings::java_options);
    // Starts past argv[0]; length carries the end of the text from one append to the next.
    for (int i = 1; i < argc; ++i) {
        if (!appendOptionText(length, argv[i]))
            return stepFailed;
    }
    return stepOk;
}

LaunchArguments consoleArguments(int argc, char** argv)
{
    return {false, nullptr, argc, argv};
}

LaunchArguments windowedArguments(const char* tail)
{
    return {true, tail, 0, nullptr};
}

LaunchArguments windowedArgumentsFromVector(int argc, char** argv)
{
    // A tail longer than the option text can never be appended whole.
    static char tail[LaunchSettings::optionsCapacity];
    // The result points into the static buffer, so a later call overwrites the tail of an earlier
    // one.
    bool built = buildCommandTail(argc, argv, tail, sizeof tail);
    return windowedArguments(built ? tail : nullptr);
}

StepStatus appendLaunchArguments(const LaunchArguments& arguments)
{
    if (arguments.windowed)
        return appendCommandLine(arguments.tail);
    return appendArguments(arguments.argc, arguments.argv);
}
