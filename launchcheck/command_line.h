// The check's own command line:
//   launchcheck [--no-dry-run] PATH [-- ARGUMENTS...]
//   launchcheck --help | --version
// ARGUMENTS are the launcher's own command-line arguments. The dry run's
// child is this program too, started as
//   launchcheck --dry-run-child [--windowed] PATH -- ARGUMENTS...
#pragma once

enum class CheckMode { usage, help, version, check, child };

struct CheckCommand {
    CheckMode mode;
    const char* launcher;
    int launcherIndex;  // its place in argv
    bool dryRun;
    bool windowed;  // child: append the arguments as the windowed build does
    // The launcher's arguments are arguments[1, argumentCount); arguments[0]
    // stands where the launcher's own name would.
    int argumentCount;
    char** arguments;
};

// Never fails: a command line it cannot take gives CheckMode::usage.
void parseCheckCommand(int argc, char** argv, CheckCommand& command);

// The usage text, to standard output.
void printUsage();
