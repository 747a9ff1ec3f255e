// The check's own command line:
//   launchcheck [--no-dry-run] PATH [-- ARGUMENTS...]
//   launchcheck [--no-dry-run] PATH --tail TEXT
//   launchcheck --help | --version
// ARGUMENTS are the launcher's own command-line arguments. The dry run's
// child is this program too, started as
//   launchcheck --dry-run-child [--loader-missing] [--windowed] PATH -- ARGUMENTS...
//   launchcheck --dry-run-child [--loader-missing] --windowed PATH --tail TEXT
// --loader-missing: a first child found no class of the system class
// loader's name, so this one hands that option to the VM.
// TEXT is the windowed launcher's command tail exactly, as a shortcut or a
// file association hands it over (all after the program's name).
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
    const char* tail;  // --tail: the windowed command tail as given, else null
    bool loaderMissing;  // child: --loader-missing
    bool bootPathRefused;  // child: --boot-path-refused
};

// Never fails: a command line it cannot take gives CheckMode::usage.
void parseCheckCommand(int argc, char** argv, CheckCommand& command);

// The usage text, to standard output.
void printUsage();
