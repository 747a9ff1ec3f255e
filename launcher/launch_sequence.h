// The whole launch, one pass on the main thread, in one order for every
// caller: both launcher builds, and the launch check's dry run, which runs
// the same steps with a few of them given by hooks.
#pragma once

#include "arguments.h"
#include "status.h"
#include "vm_bootstrap.h"

// What the dry run changes; every member may be null, and the launcher
// passes none.
struct LaunchHooks {
    // The launcher's path, in place of the running executable's.
    const char* modulePath;
    // In place of printing the failing step's line; gives the status.
    int (*failed)(LaunchStatus status, const char* message, const char* value);
    // Once the VM library is loaded, before the VM is created: may stand
    // between the sequence and the library's exports.
    void (*libraryLoaded)(JvmEntryPoints& entryPoints);
    // In place of calling main and shutting down, once the VM is created:
    // gives the status.
    int (*vmCreated)();
};

// Runs the steps in order; the first failing one prints its message and
// gives the status. hooks may be null.
int runLaunchSequence(const LaunchArguments& arguments, const LaunchHooks* hooks);
