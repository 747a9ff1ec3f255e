// The VM creates every other thread with the stack -Xss asks for, but the
// thread that calls JNI_CreateJavaVM, the launcher's first, already has
// its stack: the program file's reserve on Windows, the shell's ulimit -s
// on Linux. A deep recursion in main needs those raised instead.
#include "stack_report.h"

#include <cstdio>
#include <cstring>

#include "platform/stack_limit.h"
#include "report.h"

namespace {

// Whether a word of the option text starts with prefix.
bool optionGiven(const char* options, const char* prefix)
{
    std::size_t length = std::strlen(prefix);
    const char* at = options;
    while ((at = std::strstr(at, prefix)) != nullptr) {
        if (at == options || at[-1] == ' ' || at[-1] == '\t' || at[-1] == '"' || at[-1] == '\'')
            return true;
        at += length;
    }
    return false;
}

void reportSize(const char* label, unsigned long long bytes)
{
    char line[96];
    if (bytes % (1024 * 1024) == 0)
        std::snprintf(line, sizeof line, "%llu MiB (%llu bytes)", bytes / (1024 * 1024), bytes);
    else
        std::snprintf(line, sizeof line, "%llu KiB (%llu bytes)", bytes / 1024, bytes);
    reportFact(label, line);
}

}  // namespace

void reportMainStack(const LauncherBuild& build, const char* options)
{
    if (!build.known)
        return;
    reportHeading("Stack of main");
    if (build.windows) {
        reportSize("reserve in the launcher's header", build.stackReserve);
        reportNote("(main runs on the process's first thread, which gets that reserve;");
        reportNote(" launchstamp --stack-size SIZE sets it, 64m say, as make dist STACK_SIZE=SIZE does)");
    } else {
        unsigned long long bytes = 0;
        StackLimit limit = shellStackLimit(bytes);
        if (limit == StackLimit::bytes)
            reportSize("ulimit -s of the shell that starts it (this check's own)", bytes);
        else if (limit == StackLimit::unlimited)
            reportFact("ulimit -s of the shell that starts it (this check's own)", "unlimited");
        else
            reportFact("ulimit -s of the shell that starts it", "not known to this check");
        reportNote("(main runs on the process's first thread, which the shell's limit sizes)");
    }
    if (optionGiven(options, "-Xss") || optionGiven(options, "-XX:ThreadStackSize=")) {
        reportNote("-Xss sizes only the threads the VM starts, not the one main runs on:");
        reportNote(build.windows
                       ? "  give main more with launchstamp --stack-size SIZE (make dist STACK_SIZE=SIZE)"
                       : "  give main more with ulimit -s in the shell that starts it");
    }
}
