#include "stamp_command.h"

#include <cstdio>
#include <cstring>

#include "stamp_messages.h"

namespace {

const char* const g_names[] = {"--icon",         "--product-name", "--product-version",
                               "--company-name", "--file-description", "--copyright",
                               "--manifest",     "--stack-size",   "--failure-dialog"};

// Arguments are quoted in the complaint, cut short when long.
void complain(StampCommand& command, const char* format, const char* argument)
{
    char shown[128];
    std::snprintf(shown, sizeof shown, "%s", argument);
    std::snprintf(command.complaint, sizeof command.complaint, format, shown);
    command.mode = StampMode::usage;
}

}  // namespace

const char* stampOptionName(StampOption option)
{
    return g_names[static_cast<int>(option)];
}

void parseStampCommand(int argc, char** argv, StampCommand& command)
{
    command = StampCommand{};
    command.mode = StampMode::usage;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        command.mode = StampMode::help;
        return;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        command.mode = StampMode::version;
        return;
    }
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0) {
            options = false;
            continue;
        }
        if (options && argument[0] == '-' && argument[1] == '-') {
            int found = -1;
            for (int o = 0; o < static_cast<int>(StampOption::count); ++o) {
                if (std::strcmp(argument, g_names[o]) == 0)
                    found = o;
            }
            if (found < 0) {
                complain(command, stampmsg::unknownOption, argument);
                return;
            }
            if (i + 1 >= argc) {
                complain(command, stampmsg::needsValue, argument);
                return;
            }
            if (command.values[found] != nullptr) {
                complain(command, stampmsg::givenTwice, argument);
                return;
            }
            command.values[found] = argv[++i];
            continue;
        }
        if (command.input == nullptr) {
            command.input = argument;
        } else if (command.output == nullptr) {
            command.output = argument;
        } else {
            complain(command, stampmsg::extraFile, argument);
            return;
        }
    }
    if (command.output == nullptr) {
        complain(command, stampmsg::needsFiles, "");
        return;
    }
    command.mode = StampMode::stamp;
}
