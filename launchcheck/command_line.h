// The check's own command line:
//   launchcheck [--no-dry-run] PATH [-- ARGUMENTS...]
//   launchcheck [--no-dry-run] PATH --tail TEXT
//   launchcheck --make-archive PATH [-- ARGUMENTS...]
//   launchcheck --help | --version
// ARGUMENTS are the launcher's own command-line arguments. The dry run's
// child is this program too, started as
//   launchcheck --dry-run-child [--loader-missing] [--share-on] [--windowed] PATH -- ARGUMENTS...
//   launchcheck --dry-run-child [--loader-missing] --windowed PATH --tail TEXT
// --loader-missing: a first child found no class of the system class
// loader's name, so this one hands that option to the VM. --share-on: hand
// the VM -Xshare:on last, to learn why it drops the class-data archive.
// The training start of --make-archive is a child as well:
//   launchcheck --dry-run-child --train-archive TEMPORARY [--windowed] PATH -- ARGUMENTS...
// TEXT is the windowed launcher's command tail exactly, as a shortcut or a
// file association hands it over (all after the program's name).
#pragma once

enum class CheckMode { usage, help, version, check, child, makeArchive };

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
    bool shareOn;        // child: --share-on
    const char* trainArchive;  // child: --train-archive, the file the VM writes
    bool jvmciAlone;     // child: --jvmci-alone
};

// Never fails: a command line it cannot take gives CheckMode::usage.
void parseCheckCommand(int argc, char** argv, CheckCommand& command);

// The usage text, to standard output.
void printUsage();
