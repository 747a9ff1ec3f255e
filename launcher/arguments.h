// The launcher's own command-line arguments join the VM option text, after
// the configured value, each behind one blank. Nothing is quoted again.
// One step appends them for every caller: both launcher builds, the launch
// check and its dry run.
#pragma once

#include "status.h"

// Windowed build: appends one blank and the whole tail, unless it is empty.
// A null tail stands for one too long to be taken, and fails.
StepStatus appendCommandLine(const char* tail);

// Console build: appends one blank and each of argv[1] .. argv[argc - 1].
StepStatus appendArguments(int argc, char** argv);

// Both fail with stepFailed, leaving the option text as it was before the
// argument that does not fit, when the text would pass 4095 bytes.

// The arguments as a launcher's entry point received them.
struct LaunchArguments {
    bool windowed;     // one command-line tail, else an argument vector
    const char* tail;  // windowed: the tail, or null when too long to take
    int argc;          // console: argv[1] .. argv[argc - 1]
    char** argv;
};

// The console build's arguments.
LaunchArguments consoleArguments(int argc, char** argv);

// The windowed build's arguments, given as the tail itself.
LaunchArguments windowedArguments(const char* tail);

// The windowed build's arguments where only a vector arrives (Linux, the
// launch check): the tail rebuilt by buildCommandTail into one process-wide
// buffer, null when it does not fit the option text.
LaunchArguments windowedArgumentsFromVector(int argc, char** argv);

// Step 4: appends them as their build does.
StepStatus appendLaunchArguments(const LaunchArguments& arguments);
