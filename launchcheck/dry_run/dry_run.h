// The dry run, as the check sees it: the child started and watched, its
// records and the VM's own output reported, and the status they predict.
#pragma once

#include <cstddef>

// How long a VM may take to be created and to find the main class. A VM
// under an emulator takes a second at most; a hang is a finding.
constexpr unsigned dryRunSeconds = 60;

enum class DryRunEnd {
    notRun,    // nothing predicted
    answered,  // status, why, message and value hold the prediction
    noAnswer,  // the child could not be started: the check's own prediction stands
    unknown,   // the VM hung or crashed: status holds the check's status for that
};

struct DryRunOutcome {
    DryRunEnd end;
    int status;
    char why[1536];
    const char* message;  // the launcher's line (a format taking value), or null
    char value[1024];
    // The main class is not on the class path the VM took, which is this;
    // or it is, with its main (classFound).
    bool classNotFound;
    bool classFound;
    char classPath[1024];
};

// Runs the dry run for the launcher at programPath (a full path) with its
// command-line arguments arguments[1, count), or the windowed command tail
// when tail is not null, reports it, and predicts.
void runDryRun(const char* programPath, bool windowed, int count, char** arguments,
               const char* tail, DryRunOutcome& outcome);
