// launchcheck: says what a launcher would do when started from its folder,
// and where it would stop, without changing a file. Every rule of the
// launch comes from the launcher's own code (launcher_core); this file only
// puts the parts in the launcher's order. The dry run then starts the VM in
// a child process, as the launcher would, and stops before main. The exit
// status is the status predicted for the launcher.
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "check_state.h"
#include "command_line.h"
#include "class_path_review.h"
#include "config_check.h"
#include "dry_run/dry_run.h"
#include "archive_making.h"
#include "dry_run/archive_training.h"
#include "dry_run/child_process.h"
#include "dry_run/class_data_archive.h"
#include "dry_run/dry_run_child.h"
#include "file_locations.h"
#include "image_check.h"
#include "launch_settings.h"
#include "launcher_facts.h"
#include "main_class_hint.h"
#include "messages.h"
#include "option_report.h"
#include "path_report.h"
#include "platform/check_files.h"
#include "platform/platform.h"
#include "report.h"
#include "signature_report.h"
#include "stack_report.h"
#include "status.h"
#include "vm_options.h"
#include "warnings.h"

namespace {

// dryRunDone is true only when the dry run gave an answer. A run that was skipped or failed leaves
// the questions about options, main class and main open, so the longer list is shown.
void reportUnknowns(bool dryRunDone, const CheckLimits& limits)
{
    reportHeading(dryRunDone ? "Not known before the application runs"
                             : "Not known before the VM runs");
    if (!dryRunDone) {
        reportNote("whether the VM accepts every option (it ends the launch with status 3 if not);");
        reportNote("whether the main class and its static main(String[]) exist (status 4 if not);");
        reportNote("whether main ends with an exception (status 5 if it does);");
    } else {
        reportNote("what the main class's static initialisers and main do (an exception in an");
        reportNote("  initialiser still ends the launch with status 4, one that ends main with 5);");
    }
    reportLoaderLimits();
    reportCheckLimits(limits);
}

// Whether both builds append these arguments alike: none empty, none with
// a blank or tab.
bool argumentsAlike(const CheckCommand& command)
{
    // Starts at 1 because entry 0 is not one of the user's arguments; the count shown to the user
    // is argumentCount - 1 for the same reason.
    for (int i = 1; i < command.argumentCount; ++i) {
        const char* argument = command.arguments[i];
        if (argument[0] == '\0' || std::strpbrk(argument, " \t") != nullptr)
            return false;
    }
    return true;
}

// The launcher's own arguments join the option text as its build appends
// them: the windowed build as one command-line tail.
bool appendLauncherArguments(const CheckCommand& command, const LauncherBuild& build)
{
    reportHeading("Launcher arguments");
    // A raw tail is passed on as it stands and returns before the argument vector is looked at.
    if (command.tail != nullptr) {
        reportBracketed("command tail, as given with --tail", command.tail);
        return appendLaunchArguments(windowedArguments(command.tail)) == stepOk;
    }
    char given[48];
    std::snprintf(given, sizeof given, "given after --: %d", command.argumentCount - 1);
    reportNote(given);
    if (command.argumentCount <= 1)
        return true;
    // Matters only where the two kinds of launcher differ: "a b" becomes two words with the
    // console launcher and stays one with the windowed one. On Windows the build itself tells
    // which applies.
    if (!build.windows && !argumentsAlike(command)) {
        reportNote("(an argument is empty or holds a blank: the console launcher splits it at the");
        reportNote(" blank, the windowed one keeps it whole in double quotes; a Linux program");
        reportNote(" does not say which it is, so the check follows the console launcher)");
    }
    if (build.windowed)
        reportNote("(the windowed launcher takes them as one command line)");
    LaunchArguments arguments =
        build.windowed ? windowedArgumentsFromVector(command.argumentCount, command.arguments)
                       : consoleArguments(command.argumentCount, command.arguments);
    // False means the option text has no room for the arguments; main turns that into
    // launchNoArguments.
    return appendLaunchArguments(arguments) == stepOk;
}

// An argument whose letters the launcher's code page lacks reaches the VM
// with stand-ins for them, which no option review shows: the check's own
// ANSI arguments have lost them too.
void reportArgumentLetters(const CheckCommand& command)
{
    char lossy[1024];
    // The arguments follow "--", or the tail "--tail".
    int first = command.launcherIndex + 2;
    int count = command.tail != nullptr ? 1 : command.argumentCount - 1;
    int index = argumentLosingLetters(first, count, lossy, sizeof lossy);
    if (index < 0)
        return;
    char shown[200];
    // Only the first 120 bytes are escaped and shown, which keeps the warning short for a long
    // argument.
    escapeInto(lossy, strnlen(lossy, 120), shown, sizeof shown);
    char warning[warningCapacity];
    char which[32] = "the command tail";
    if (command.tail == nullptr)
        std::snprintf(which, sizeof which, "argument %d", index - first + 1);
    std::snprintf(warning, sizeof warning,
                  "%s holds letters the launcher's code page cannot hold: it reaches the VM as "
                  "[%s]",
                  which, shown);
    reportWarning(warning);
}

// Words the status worked out without the VM, for launches where the dry run gave no outcome to
// report. Each case pairs the reason with the launcher's own message and the value that message
// names.
int reportStaticStatus(int status, const ConfigFacts& config, bool argumentsFit,
                       const char* configPath)
{
    switch (status) {
    case launchNoArguments:
        return reportStatusWhy(status,
                               !argumentsFit ? "the arguments make the option text too long"
                                             : config.problem[0] != '\0'
                                                   ? config.problem
                                                   : "the configuration cannot be read",
                               msg::cannotLoadArguments, configPath);
    case launchNoLibrary:
        return reportStatusWhy(status, "the VM library does not load", msg::cannotLoadLibrary,
                               config.jvmPath);
    case launchNoJvm:
        return reportStatusWhy(status, "more than 128 option words", msg::cannotCreateJvm, "");
    case launchNoMainClass:
        return reportStatusWhy(status, "java_mainclass is a name no VM finds a class of",
                               msg::callMainFailed, "");
    // main itself sets no failure but the four above, so what arrives here is reported as a launch
    // that goes through.
    default:
        return reportStatus(launchOk, "", "");
    }
}

}  // namespace

// Handles the modes that need no check, then follows the launch: launcher file, configuration, VM
// library, arguments, options, stack, dry run. status holds the first failure met: each later
// check replaces it only while it is still launchOk, so a missing library is not hidden by too
// many options. Later sections are still reported after a failure where they can be, but the dry
// run starts only with status at launchOk.
int main(int argc, char** argv)
{
    // Static storage keeps the state off main's stack and zeroes it, so parts that a skipped step
    // would have filled read as zero.
    static CheckState state;
    CheckCommand command;
    parseCheckCommand(argc, argv, command);
    if (command.mode == CheckMode::help) {
        printUsage();
        return 0;
    }
    if (command.mode == CheckMode::version) {
        std::printf("launchcheck %s\n", LAUNCHER_PROJECT_VERSION);
        return 0;
    }
    // Help that was asked for succeeds; a missing launcher prints the same usage but ends with the
    // status for no prediction.
    if (command.mode == CheckMode::usage) {
        printUsage();
        return reportNoPrediction("no launcher given");
    }
    if (command.mode == CheckMode::makeArchive)
        return makeArchive(command);
    // The child modes are told apart by order. endWithTheCheck comes first, for both kinds of
    // child. A training child returns before sharing is considered, and askShareOn has to run
    // before runDryRunChild, which does not return here.
    if (command.mode == CheckMode::child)
        endWithTheCheck();
    if (command.mode == CheckMode::child && command.trainArchive != nullptr)
        return runTrainingChild(command.launcher, command.windowed, command.argumentCount,
                                command.arguments, command.tail, command.trainArchive);
    if (command.mode == CheckMode::child && command.shareOn)
        askShareOn();
    if (command.mode == CheckMode::child)
        return runDryRunChild(command.launcher, command.windowed, command.argumentCount,
                              command.arguments, command.tail, command.loaderMissing,
                              command.bootPathRefused, command.jvmciAlone);
    if (!launcherPath(command.launcher, command.launcherIndex, state.programPath,
                      sizeof state.programPath)) {
        reportHeading("Launcher");
        reportPath("file", command.launcher);
        reportFact("problem", unopenedReason(command.launcher));
        return reportNoPrediction("no launcher at this path");
    }
    // The tests go from worst to best. A launcher that cannot name itself is not given up: the
    // file check is skipped and the path below shows what the launcher would meet. The other two
    // failures end the check, as nothing after them could be read.
    if (!launcherNamesItself()) {
        // No name opens its file; what the launcher then does is seen below.
        reportHeading("Launcher");
        reportPath("file", state.programPath);
    } else if (!launcherFolderReadable()) {
        // The launcher names itself in UTF-8; the check's own calls cannot follow.
        reportHeading("Launcher");
        reportPath("file", state.programPath);
        reportLauncherPathForm();
        return reportNoPrediction("this check cannot name the launcher's folder in its code page");
    } else if (!checkLauncherFile(state.programPath, state.launcher)) {
        return reportNoPrediction("no launcher program at this path");
    }
    reportLauncherPathForm();
    LauncherBuild& build = state.build;
    readLauncherBuild(state.programPath, build);
    if (build.windows && build.windowed)
        reportFact("failure box", build.failureBox
                                      ? "shown when its output goes nowhere (launchstamp --failure-dialog off: never)"
                                      : "never shown (stamped off; launchstamp --failure-dialog on shows it)");
    if (reportReserveBeyondReach(build))
        return reportNoPrediction("the launcher does not start: its stack reserve is more than a "
                                  "32-bit launcher's first thread can reserve (see Stack of main)");
    // A raw tail makes sense only for a launcher that receives one command line. Refused here,
    // before the configuration is read, rather than split by a rule of the check's own.
    if (command.tail != nullptr && !(build.windows && build.windowed))
        return reportNoPrediction("--tail gives a windowed Windows launcher's command tail; this "
                                  "launcher takes its arguments one by one: give them after --");

    char modulePath[modulePathCapacity] = {};
    // The cut path is used all the same: the working directory and configuration path below derive
    // from it, just as the launcher would derive them.
    if (!takeModulePath(state.programPath, modulePath))
        reportNote("(the path is longer than the 511 bytes the launcher takes: it is cut)");
    deriveWorkingDirectory(modulePath, state.workingDirectory);
    reportPath("working directory", state.workingDirectory);
    deriveConfigPath(modulePath, g_pathBuffer);
    reportPath("configuration path", g_pathBuffer);
    // The launcher's own line names the file in the launcher's own bytes.
    const char* ownForm = launcherOwnForm();
    // modulePath is overwritten here, so this must stay after the working directory and the
    // check's own configuration path have been derived. g_pathBuffer keeps the form the check can
    // use; ownConfigPath is only for the message.
    if (ownForm != nullptr) {
        takeModulePath(ownForm, modulePath);
        deriveConfigPath(modulePath, state.ownConfigPath);
    } else {
        // Copies the full size of ownConfigPath, so g_pathBuffer must be at least that large.
        std::memcpy(state.ownConfigPath, g_pathBuffer, sizeof state.ownConfigPath);
    }
    if (build.windows)
        reportLauncherSignature(state.programPath);

    // A reference to what the next line fills in, so it must not be read before that call.
    const ConfigFacts& config = state.config;
    int status = checkConfiguration(state.config);

    // Relative library paths resolve from here, as in the launcher.
    changeDirectory(state.workingDirectory);
    // Stays false when the library path is unknown. That becomes launchNoLibrary only if the
    // configuration was accepted, so the earlier cause is the one reported.
    bool libraryLoads = false;
    if (config.jvmPathKnown) {
        libraryLoads = checkVmLibrary(state.launcher, config.jvmPath, state.workingDirectory,
                                      state.loader, state.limits);
        if (status != launchOk)
            reportNote("(the launcher stops at its configuration and never loads it)");
    } else {
        reportHeading("VM library");
        reportNote("unknown: java_jvmpath was not read");
    }
    // The pointer size gives this program's own width: 8 bytes make 64. A process cannot load a
    // library of another width, so this decides whether the VM can be started here.
    int ownBits = static_cast<int>(sizeof(void*) * 8);
    bool argumentsFit = appendLauncherArguments(command, build);
    reportArgumentLetters(command);
    if (!argumentsFit) {
        reportNote("the arguments do not fit the 4095 bytes of option text: the launcher refuses");
        if (status == launchOk)
            status = launchNoArguments;
    }
    // checkConfiguration counted these words before the launcher's arguments were appended. The
    // review runs after the append, and its count replaces the first one, which stays only when
    // the option text was refused.
    int words = config.optionWords;
    if (status != launchNoArguments)
        words = reportOptionReview(LaunchSettings::java_options);
    // Kept for later: it matters only if the VM then fails at its first calls.
    StackVerdict stack = StackVerdict::none;
    if (status != launchNoArguments)
        stack = reportMainStack(build, LaunchSettings::java_options);
    if (status == launchOk && !libraryLoads)
        status = launchNoLibrary;
    if (status == launchOk && words > maxVmOptions)
        status = launchNoJvm;
    // Without a dry run the name alone tells only when no VM finds a class of it.
    bool dryRunPossible = command.dryRun && (!build.known || build.bits == ownBits);
    // When a dry run is possible the refused name is left to the VM, whose answer is more exact
    // than a judgement of the name.
    if (status == launchOk && config.mainClassRefused && !dryRunPossible)
        status = launchNoMainClass;

    bool dryRunDone = false;
    DryRunOutcome outcome = {};
    if (status == launchOk && !command.dryRun) {
        reportHeading("Dry run");
        reportNote("off (--no-dry-run): the VM is not started");
    } else if (status == launchOk && build.known && build.bits != ownBits) {
        reportHeading("Dry run");
        char other[160];
        if (build.windows)
            std::snprintf(other, sizeof other,
                          "not run: this %d-bit check cannot start the VM of a %d-bit launcher; "
                          "the %d-bit check can: dist/win%d/launchcheck.exe",
                          ownBits, build.bits, build.bits, build.bits);
        else
            std::snprintf(other, sizeof other,
                          "not run: this %d-bit check cannot start the VM of a %d-bit launcher, "
                          "and no %d-bit Linux check is built",
                          ownBits, build.bits, build.bits);
        reportNote(other);
    } else if (status == launchOk) {
        // The VM runs on the launcher's first thread: the child's gets its stack.
        setChildStackReserve(build.windows ? build.stackReserve : 0);
        runDryRun(state.programPath, build.windowed, command.argumentCount, command.arguments,
                  command.tail, outcome);
        // Puts the reason in place of the VM's own: the class is missing because the name could
        // not be a class name, not because a jar is absent.
        if (outcome.end == DryRunEnd::answered && outcome.status == launchNoMainClass &&
            !config.mainClassIsName)
            std::snprintf(outcome.why, sizeof outcome.why,
                          "java_mainclass is no Java class name, and the VM finds no class of it");
        if (outcome.end == DryRunEnd::answered && outcome.classNotFound)
            reportMainClassHint(outcome.classPath, build.windows ? ';' : ':',
                                LaunchSettings::java_mainclass, state.workingDirectory, outcome.why,
                                sizeof outcome.why);
        // A jar missing where the VM looks, and a class main names in none.
        if (outcome.end == DryRunEnd::answered && outcome.classFound && outcome.status == launchOk) {
            static ClassPathVerdict classPath;
            reviewClassPath(outcome.classPath, build.windows ? ';' : ':', LaunchSettings::java_mainclass,
                            classPath);
            // The dry run stops before main, so it cannot see main fail on a missing class. A
            // class path review that predicts this turns the good answer into the status of a main
            // that threw. value is emptied so that nothing from the dry run is printed with the
            // new message.
            if (classPath.mainFails) {
                outcome.status = launchMainThrew;
                outcome.message = msg::mainThrew;
                outcome.value[0] = '\0';
                std::snprintf(outcome.why, sizeof outcome.why, "%s", classPath.why);
            }
        }
        // A VM that failed at its first calls with -Xss past main's stack:
        // what the launcher meets there, as measured.
        if (outcome.end == DryRunEnd::unknown && stack == StackVerdict::pastReserve) {
            // Turns an unknown end into an answer, so the launch gets a predicted status. No
            // launcher message is given for it.
            outcome.end = DryRunEnd::answered;
            outcome.status = launchMainThrew;
            outcome.message = nullptr;
            std::snprintf(outcome.why, sizeof outcome.why, "%s",
                          "the VM failed at its first calls: -Xss asks for more than main's "
                          "stack (see Stack of main)");
        }
        // Set after the stack case above, so an end changed there counts as done.
        dryRunDone = outcome.end == DryRunEnd::answered;
    }
    reportUnknowns(dryRunDone, state.limits);
    // A dry run that was started speaks for the launch, even when its end is unknown; otherwise
    // the status from the checks before it is reported.
    if (outcome.end == DryRunEnd::answered || outcome.end == DryRunEnd::unknown) {
        // Compared as a pointer, so outcome.message must be this very constant and not a copy of
        // its text. The path is replaced by the form in the launcher's own bytes, which is what
        // its message would show.
        if (outcome.message == msg::cannotLoadArguments)
            std::snprintf(outcome.value, sizeof outcome.value, "%s", state.ownConfigPath);
        return reportStatusWhy(outcome.status, outcome.why, outcome.message, outcome.value);
    }
    return reportStaticStatus(status, config, argumentsFit, state.ownConfigPath);
}
