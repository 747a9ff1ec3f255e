// The tool's command line, which mirrors the build's variables:
//   launchstamp INPUT OUTPUT [--icon FILE] [--product-name TEXT]
//       [--product-version N.N.N.N] [--company-name TEXT]
//       [--file-description TEXT] [--copyright TEXT] [--manifest FILE]
//       [--stack-size SIZE] [--failure-dialog on|off]
//   launchstamp --help | --version
// Options and the two files may come in any order; "--" ends the options.
#pragma once

enum class StampMode { usage, help, version, stamp };

enum class StampOption { icon, productName, productVersion, companyName, fileDescription,
                         copyright, manifest, stackSize, failureDialog, count };

struct StampCommand {
    StampMode mode;
    const char* input;
    const char* output;
    const char* values[static_cast<int>(StampOption::count)];  // null: not given
    char complaint[512];  // usage: the one line that says why
};

// The option's spelling, as the refusals name it.
const char* stampOptionName(StampOption option);

void parseStampCommand(int argc, char** argv, StampCommand& command);
