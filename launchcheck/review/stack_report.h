// The stack the launcher's main thread, where the Java main runs, will get,
// and what an -Xss in the options does not change about it.
#pragma once

#include "launcher_facts.h"

// "Stack of main": on Windows the reserve in the launcher's header, which
// launchstamp --stack-size (make dist STACK_SIZE) sets; on Linux ulimit -s of the shell that starts it
// (this check's own). When options holds -Xss (or -XX:ThreadStackSize),
// says that it sizes only the threads the VM starts.
void reportMainStack(const LauncherBuild& build, const char* options);
