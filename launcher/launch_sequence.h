// The whole launch, one pass on the main thread; the two entry points differ
// only in how their command-line arguments join the option text.
#pragma once

// Windowed build: tail is the command line after the program name, or null
// when it was too long to take (the launch then ends with status 1).
int launchWithCommandLine(const char* tail);

// Console build: argv[1] .. argv[argc - 1] are appended one by one.
int launchWithArguments(int argc, char** argv);
