// The thread that calls JNI_CreateJavaVM, the launcher's first, already has
// its stack: the program file's reserve on Windows, the shell's ulimit -s on
// Linux. The VMs measured here also hold main's thread to -Xss (Avian by
// its own check of every thread, HotSpot by the guard pages it places), so
// a deep recursion in main needs both, and an -Xss past the real stack is
// what each VM does with it.
#include "stack_report.h"

#include <cstdio>
#include <cstring>

#include "platform/stack_limit.h"
#include "report.h"
#include "vm_option_parser.h"
#include "stack_size.h"
#include "warnings.h"

namespace {

bool wordStart(const char* options, const char* at)
{
    return at == options || at[-1] == ' ' || at[-1] == '\t' || at[-1] == '"' || at[-1] == '\'';
}

// A size as the VM reads it: digits, then k, m or g (either case), or
// bytes without one; false for anything else or past 1 TiB.
bool parseVmSize(const char* text, unsigned long long unit, unsigned long long& bytes)
{
    unsigned long long number = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (++digits > 13)
            return false;
        number = number * 10 + static_cast<unsigned>(*text - '0');
    }
    if (digits == 0)
        return false;
    switch (*text) {
    case 'k': case 'K': unit = 1024ull; ++text; break;
    case 'm': case 'M': unit = 1024ull * 1024; ++text; break;
    case 'g': case 'G': unit = 1024ull * 1024 * 1024; ++text; break;
    default: break;
    }
    if (*text != '\0' && *text != ' ' && *text != '\t' && *text != '"' && *text != '\'')
        return false;
    if (number > (1ull << 40) / unit)
        return false;
    bytes = number * unit;
    return true;
}

// The thread stack the options ask for: the last -Xss or
// -XX:ThreadStackSize (in KiB) that reads as a size; 0 when none does.
// given says whether either option is written at all.
unsigned long long requestedStack(const char* options, bool& given)
{
    given = false;
    unsigned long long bytes = 0;
    for (const char* at = options; *at != '\0'; ++at) {
        if (!wordStart(options, at))
            continue;
        unsigned long long size;
        if (std::strncmp(at, "-Xss", 4) == 0) {
            given = true;
            if (parseVmSize(at + 4, 1, size))
                bytes = size;
        } else if (FlagWord flag = parseFlagWord(at);
                   flag.form == FlagForm::value && std::strcmp(flag.name, "ThreadStackSize") == 0) {
            // HotSpot sets a number from = only: -XX:ThreadStackSize:= stops the VM.
            given = true;
            if (parseVmSize(flag.value, 1024, size))
                bytes = size;
        }
    }
    return bytes;
}

void sizeText(char* out, std::size_t capacity, unsigned long long bytes)
{
    if (bytes % (1024 * 1024) == 0)
        std::snprintf(out, capacity, "%llu MiB", bytes / (1024 * 1024));
    else
        std::snprintf(out, capacity, "%llu KiB", bytes / 1024);
}

void reportSize(const char* label, unsigned long long bytes)
{
    char size[32], line[96];
    sizeText(size, sizeof size, bytes);
    std::snprintf(line, sizeof line, "%s (%llu bytes)", size, bytes);
    reportFact(label, line);
}

// The launchstamp value for a size: whole MiB rounded up, 64k at least.
void stampValue(char* out, std::size_t capacity, unsigned long long bytes)
{
    unsigned long long mib = (bytes + 1024 * 1024 - 1) / (1024 * 1024);
    std::snprintf(out, capacity, "%llum", mib > 1024 ? 1024 : mib);
}

}  // namespace

bool reportReserveBeyondReach(const LauncherBuild& build)
{
    if (!build.known || !build.windows || build.bits != 32 || build.stackReserve <= stackReserveMost32)
        return false;
    reportHeading("Stack of main");
    reportSize("reserve in the launcher's header", build.stackReserve);
    char size[32], warning[warningCapacity];
    sizeText(size, sizeof size, build.stackReserve);
    std::snprintf(warning, sizeof warning,
                  "the launcher's stack reserve of %s is more than the 1016 MiB a 32-bit "
                  "launcher's first thread can reserve: it never reaches main (under Wine it "
                  "hangs before its first line); stamp it with launchstamp --stack-size 1016m "
                  "or less",
                  size);
    reportWarning(warning);
    return true;
}

StackVerdict reportMainStack(const LauncherBuild& build, const char* options)
{
    if (!build.known)
        return StackVerdict::none;
    reportHeading("Stack of main");
    unsigned long long real = 0;
    bool realKnown = true;
    if (build.windows) {
        real = build.stackReserve;
        reportSize("reserve in the launcher's header", real);
        reportNote("(main runs on the process's first thread, which gets that reserve;");
        reportNote(" launchstamp --stack-size SIZE sets it, 64m say, as make dist STACK_SIZE=SIZE does)");
    } else {
        StackLimit limit = shellStackLimit(real);
        if (limit == StackLimit::bytes)
            reportSize("ulimit -s of the shell that starts it (this check's own)", real);
        else if (limit == StackLimit::unlimited)
            reportFact("ulimit -s of the shell that starts it (this check's own)", "unlimited");
        else
            reportFact("ulimit -s of the shell that starts it", "not known to this check");
        realKnown = limit == StackLimit::bytes;
        reportNote("(main runs on the process's first thread, which the shell's limit sizes)");
    }
    bool given = false;
    const unsigned long long asked = requestedStack(options, given);
    if (!given)
        return StackVerdict::none;
    char line[160], askedText[32], realText[32], stamp[16];
    if (asked == 0 || !realKnown || asked <= real) {
        reportNote("-Xss never gives main more than that: main's thread is the launcher's own;");
        reportNote(build.windows
                       ? "  give main more with launchstamp --stack-size SIZE (make dist STACK_SIZE=SIZE)"
                       : "  give main more with ulimit -s in the shell that starts it");
        return StackVerdict::none;
    }
    sizeText(askedText, sizeof askedText, asked);
    sizeText(realText, sizeof realText, real);
    if (build.windows) {
        stampValue(stamp, sizeof stamp, asked);
        std::snprintf(line, sizeof line, "-Xss asks for %s, more than main's %s: the VM then trusts its",
                      askedText, realText);
        reportNote(line);
        reportNote("  thread a stack it does not have (measured with the Windows test VM, Avian:");
        reportNote("  main fails at the VM's first calls with StackOverflowError, status 5, at 64 bits");
        reportNote("  as soon as -Xss passes the reserve, at 32 bits from about four times it; below");
        reportNote("  that a recursion past the reserve crashes the process, no StackOverflowError);");
        std::snprintf(line, sizeof line,
                      "  give main that stack with launchstamp --stack-size %s (make dist "
                      "STACK_SIZE=%s), or ask for less",
                      stamp, stamp);
        reportNote(line);
        return StackVerdict::pastReserve;
    }
    std::snprintf(line, sizeof line, "-Xss asks for %s, more than main's %s: main gets %s", askedText,
                  realText, realText);
    reportNote(line);
    reportNote("  (measured with HotSpot, OpenJDK 17: a deeper recursion ends in StackOverflowError,");
    reportNote("  no crash); give main more with ulimit -s in the shell that starts it");
    return StackVerdict::none;
}
