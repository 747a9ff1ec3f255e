// The launcher's own command-line arguments join the VM option text, after
// the configured value, each behind one blank. Nothing is quoted again.
#pragma once

#include "status.h"

// Windowed build: appends one blank and the whole tail, unless it is empty.
// A null tail stands for one too long to be taken, and fails.
StepStatus appendCommandLine(const char* tail);

// Console build: appends one blank and each of argv[1] .. argv[argc - 1].
StepStatus appendArguments(int argc, char** argv);

// Both fail with stepFailed, leaving the option text as it was before the
// argument that does not fit, when the text would pass 4095 bytes.
