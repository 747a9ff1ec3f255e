// The stack the launcher's main thread, where the Java main runs, will get,
// and what an -Xss (or -XX:ThreadStackSize) in the options does with it.
#pragma once

#include "launcher_facts.h"

enum class StackVerdict {
    none,
    // Windows: the options ask for more than the launcher's reserve, which
    // the measured VM does not survive on main's thread.
    pastReserve,
};

// "Stack of main": on Windows the reserve in the launcher's header, which
// launchstamp --stack-size (make dist STACK_SIZE) sets; on Linux ulimit -s
// of the shell that starts it (this check's own). When options hold -Xss
// or -XX:ThreadStackSize, says what the VM does with main's thread and
// names the way out.
StackVerdict reportMainStack(const LauncherBuild& build, const char* options);

// A 32-bit Windows launcher whose reserve is more than its first thread can
// get never reaches main: prints "Stack of main" with a warning and says
// true; false, printing nothing, for any other launcher.
bool reportReserveBeyondReach(const LauncherBuild& build);
