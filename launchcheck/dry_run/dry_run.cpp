#include "dry_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive_observation.h"
#include "child_process.h"
#include "class_data_archive.h"
#include "dry_run_records.h"
#include "environment_options.h"
#include "left_out_options.h"
#include "messages.h"
#include "report.h"
#include "status.h"
#include "vm_flags.h"
#include "warnings.h"

namespace {

// The check's status when the dry run ends without an answer (hang, crash).
constexpr int checkNoDryRunAnswer = 8;
constexpr int maxChildArguments = 4096;
constexpr int keptOutputLines = 40;
constexpr std::size_t valueCapacity = 1024;
constexpr int keptLeftOut = 32;

const char* const recordKeys[] = {
    "configuration", "arguments", "jvmpath", "library", "created", "refused", "findclass",
    "lookup", "java.version", "java.home", "java.class.path", "class", "exception", "main",
    "unknown flags", "flags checked", "done", "missing file", "system loader", "missing class",
    "refused option", "java.vm.info", "archive", "share", "archive mapped",
    "archive entry", "archive letter", "archive every entry", "flag list", "refused file", "locked flag",
};
constexpr int recordCount = sizeof recordKeys / sizeof recordKeys[0];

struct Records {
    bool present[recordCount];
    char values[recordCount][valueCapacity];
};

Records g_records;
char g_output[keptOutputLines][160];
std::size_t g_outputLengths[keptOutputLines];
int g_outputLines;
char g_lastOutput[valueCapacity];
// The options the child left out, as it names them: "KIND WORD".
char g_leftOut[keptLeftOut][valueCapacity];
int g_leftOutCount;
// The options files the child read as the VM reads them.
constexpr int keptFiles = 8;
char g_optionsFiles[keptFiles][valueCapacity];
int g_optionsFileCount;
// The launcher's own line, which it prints before it loads the VM.
char g_launcherLine[valueCapacity];

void keep(char* out, const char* value, std::size_t length)
{
    std::size_t kept = length < valueCapacity - 1 ? length : valueCapacity - 1;
    std::memcpy(out, value, kept);
    out[kept] = '\0';
}

int keyIndex(const char* key)
{
    for (int i = 0; i < recordCount; ++i) {
        if (std::strcmp(recordKeys[i], key) == 0)
            return i;
    }
    return -1;
}

bool has(const char* key)
{
    return g_records.present[keyIndex(key)];
}

// The child's records of what the archive was made from.
bool takeArchiveRecord(const char* key, const char* value, std::size_t length)
{
    if (std::strcmp(key, "archive sample") == 0)
        takeArchiveSample(value, length);
    else if (std::strcmp(key, "archive changed") == 0)
        takeArchiveChanged(value, length);
    else if (std::strcmp(key, "archive absolute jar") == 0)
        takeAbsoluteJar(value, length);
    else if (std::strcmp(key, "archive absolute entry") == 0)
        takeAbsoluteEntry(value, length);
    else
        return false;
    return true;
}

const char* record(const char* key);

void takeLine(const char* line, std::size_t length)
{
    char key[32];
    const char* value = nullptr;
    std::size_t valueLength = 0;
    if (readRecord(line, length, key, value, valueLength)) {
        if (std::strcmp(key, "left out") == 0) {
            if (g_leftOutCount < keptLeftOut)
                keep(g_leftOut[g_leftOutCount], value, valueLength);
            ++g_leftOutCount;
            return;
        }
        if (takeArchiveRecord(key, value, valueLength))
            return;
        if (std::strcmp(key, "flag") == 0) {
            noteFlagWord(value, valueLength);
            return;
        }
        if (std::strcmp(key, "options file") == 0) {
            if (g_optionsFileCount < keptFiles)
                keep(g_optionsFiles[g_optionsFileCount++], value, valueLength);
            return;
        }
        int index = keyIndex(key);
        if (index < 0)
            return;
        std::size_t kept = valueLength < valueCapacity - 1 ? valueLength : valueCapacity - 1;
        std::memcpy(g_records.values[index], value, kept);
        g_records.values[index][kept] = '\0';
        g_records.present[index] = true;
        if (index == keyIndex("findclass")) {
            char name[valueCapacity];
            unescapeRecord(value, valueLength, name, sizeof name);
            for (char* c = name; *c != '\0'; ++c)
                *c = *c == '/' ? '.' : *c;
            watchMainClass(name);
        }
        return;
    }
    // The class-loading log the child asked for beside an archive.
    if (has("archive") && takeClassLoadLog(line, length))
        return;
    // Nothing but the launcher's own steps has run before the library.
    const char current[] = "Current directory: ";
    if (!has("library") && g_launcherLine[0] == '\0' && length >= sizeof current - 1 &&
        std::memcmp(line, current, sizeof current - 1) == 0) {
        keep(g_launcherLine, line, length);
        return;
    }
    // The VM's flag list, which the dry run asked for: none of the
    // launcher's output.
    if (takeFlagListLine(line, length, has("flag list") && std::strcmp(record("flag list"), "asked") == 0))
        return;
    // The launcher's last line, as a reader of its output finds it: blank
    // lines after it (HotSpot ends a stack trace with one) do not count.
    if (length > 0) {
        std::size_t last = length < sizeof g_lastOutput - 1 ? length : sizeof g_lastOutput - 1;
        std::memcpy(g_lastOutput, line, last);
        g_lastOutput[last] = '\0';
    }
    if (g_outputLines < keptOutputLines) {
        std::size_t kept = length < sizeof g_output[0] ? length : sizeof g_output[0];
        std::memcpy(g_output[g_outputLines], line, kept);
        g_outputLengths[g_outputLines] = kept;
    }
    ++g_outputLines;
}

// A record's value, already escaped by the child.
const char* record(const char* key)
{
    int index = keyIndex(key);
    return g_records.present[index] ? g_records.values[index] : "";
}

void reportRecord(const char* label, const char* key)
{
    if (has(key))
        reportFact(label, record(key));
}

bool loaded()
{
    return has("library") && std::strcmp(record("library"), "loaded") == 0;
}

// Whether the child left out a class library in place of the runtime's own.
bool bootPathLeftOut()
{
    for (int i = 0; i < g_leftOutCount && i < keptLeftOut; ++i) {
        const char* word = std::strchr(g_leftOut[i], ' ');
        if (word != nullptr && replacesBootPath(word + 1))
            return true;
    }
    return false;
}

// Whether the child left out a JVMCI flag, whose runtime part runs before
// main.
bool jvmciLeftOut()
{
    for (int i = 0; i < g_leftOutCount && i < keptLeftOut; ++i) {
        const char* word = std::strchr(g_leftOut[i], ' ');
        if (word == nullptr)
            continue;
        // A flag's name holds no blank: the word up to one is enough.
        char flag[valueCapacity];
        std::snprintf(flag, sizeof flag, "%.*s", static_cast<int>(std::strcspn(word + 1, " ")),
                      word + 1);
        if (leftOutWithItsFamily(flag))
            return true;
    }
    return false;
}

// How the runtime's own JVMCI ended a child, with nothing of the
// application's where it looks for providers.
struct JvmciAlone {
    bool ended;
    int status;
    char line[valueCapacity];
};

// HotSpot refuses -Xbootclasspath: and -Xbootclasspath/p: since Java 9,
// whose versions no longer start with "1."; a VM without a version (the
// Windows test VM's is null) takes them.
bool runtimeRefusesBootPath()
{
    if (!has("java.version"))
        return false;
    const char* version = record("java.version");
    return version[0] >= '1' && version[0] <= '9' && std::strncmp(version, "1.", 2) != 0;
}

// Each option the child did not hand to the VM, and why.
void reportLeftOut()
{
    for (int i = 0; i < g_optionsFileCount; ++i)
        reportFact("read as the VM reads it, each of its options below as if given alone",
                   g_optionsFiles[i]);
    for (int i = 0; i < g_leftOutCount && i < keptLeftOut; ++i) {
        char* kind = g_leftOut[i];
        char* word = std::strchr(kind, ' ');
        if (word == nullptr)
            continue;
        *word++ = '\0';
        char line[2 * valueCapacity];
        std::snprintf(line, sizeof line, "%s: %s", word, leftOutReason(std::atoi(kind)));
        reportFact("left out of the dry run", line);
    }
    if (g_leftOutCount > keptLeftOut)
        reportNote("(more options left out: the rest is not listed)");
    if (g_leftOutCount > 0) {
        reportNote("(the launcher hands them to the VM; the status is predicted without them:");
        reportNote(" an agent's jar or options file that is not there goes to the VM after all,");
        reportNote(" and a system class loader class is looked up without initialising it;");
        reportNote(" a -XX flag goes to the VM as -XX:-NAME or -XX:NAME=, which act as its default,");
        reportNote(" so that a flag the VM keeps locked is refused as the launcher's;");
        reportNote(" an option the check does not know is left out, so that nothing of it can run)");
    }
    // Words handed to the VM although the table leaves them out: the VM
    // refuses them, or nothing of them can run.
    const struct {
        const char* key;
        const char* why;
    } givenAfterAll[] = {
        {"missing file",
         "the file it names does not exist, so nothing of it can run; the VM refuses it as it "
         "refuses the launcher's"},
        {"locked flag",
         "an experimental flag the options before it do not unlock: the VM refuses it before "
         "anything of it runs, as it refuses the launcher's"},
        {"refused file",
         "the file leaves a quote open, and the VM refuses it before it takes any option of it, "
         "as it refuses the launcher's"},
        {"refused option",
         "a runtime of Java 9 or later refuses it before anything of it runs, as it refuses the "
         "launcher's"},
        {"missing class",
         "a first dry run found no class of that name (Class.forName without initialising, where "
         "the main class is looked up), so nothing of it can run"},
    };
    for (const auto& given : givenAfterAll) {
        if (!has(given.key))
            continue;
        char line[2 * valueCapacity];
        std::snprintf(line, sizeof line, "%s: %s", record(given.key), given.why);
        reportFact("given to the VM after all", line);
    }
}

// The options the VM takes from the environment: the child runs without
// them, the launcher's VM takes them.
void reportEnvironmentOptions()
{
    for (int i = 0; i < environmentOptionCount(); ++i) {
        const char* name = environmentOptionName(i);
        char value[valueCapacity];
        if (!environmentValue(name, value, sizeof value))
            continue;
        char shown[valueCapacity];
        escapeInto(value, std::strlen(value), shown, sizeof shown);
        char line[2 * valueCapacity + 64];
        std::snprintf(line, sizeof line, "%s=[%s]: %s", name, shown, environmentOptionReason());
        reportFact("left out of the dry run", line);
        char warning[warningCapacity];
        std::snprintf(warning, sizeof warning,
                      "%s is set: the launcher's VM takes it, the dry run did not; the launcher's "
                      "real start differs",
                      name);
        reportWarning(warning);
    }
}

// Each -XX flag the VM does not know, as a warning: the launcher's VM skips
// it (the VM is created ignoring unrecognised options), the java command
// refuses it, so a misspelt flag never acts and nothing else says so.
void warnUnknownFlags()
{
    if (!has("unknown flags"))
        return;
    const char* next = record("unknown flags");
    while (*next != '\0') {
        std::size_t length = std::strcspn(next, " ");
        if (length > 0) {
            // Room for the whole warning; a longer flag is cut at an escape.
            char shown[warningCapacity / 2];
            escapeInto(next, length, shown, sizeof shown);
            char warning[warningCapacity];
            std::snprintf(warning, sizeof warning,
                          "[%s] is a -XX flag the VM does not know: skipped without a word, where "
                          "the java command refuses it (Unrecognized VM option)",
                          shown);
            reportWarning(warning);
        }
        next += length;
        if (*next == ' ')
            ++next;
    }
}

void setRecord(const char* key, const char* value)
{
    int index = keyIndex(key);
    keep(g_records.values[index], value, std::strlen(value));
    g_records.present[index] = true;
}

// The flags of the words the VM was created with, against its own list.
void checkFlags()
{
    if (!has("created") || std::strcmp(record("created"), "0") != 0 || !flagListSeen())
        return;
    static char unknown[valueCapacity];
    if (unknownFlagWords(unknown, sizeof unknown))
        setRecord("unknown flags", unknown);
    else
        setRecord("flags checked", "all known to the VM");
}

void reportOutput()
{
    if (g_outputLines == 0) {
        reportNote("the VM wrote nothing");
        return;
    }
    char label[64];
    std::snprintf(label, sizeof label, "the VM wrote %d lines:", g_outputLines);
    reportNote(label);
    for (int i = 0; i < g_outputLines && i < keptOutputLines; ++i)
        reportBytes("VM", g_output[i], g_outputLengths[i]);
    if (g_outputLines > keptOutputLines)
        reportNote("(the rest is left out)");
}

// The main class in the dotted form a Java developer writes.
void dottedName(char* out, std::size_t capacity)
{
    std::snprintf(out, capacity, "%s", record("findclass"));
    for (char* c = out; *c != '\0'; ++c) {
        if (*c == '/')
            *c = '.';
    }
}

void predict(DryRunOutcome& out, int status, const char* message, const char* why)
{
    out.end = DryRunEnd::answered;
    out.status = status;
    out.message = message;
    std::snprintf(out.why, sizeof out.why, "%s", why);
}

void predictFromRecords(ChildEnd end, int exitStatus, DryRunOutcome& out)
{
    char name[valueCapacity];
    dottedName(name, sizeof name);
    char why[sizeof out.why];
    if (has("configuration") || has("arguments")) {
        predict(out, launchNoArguments, msg::cannotLoadArguments,
                "the configuration cannot be used");
    } else if (has("library") && std::strcmp(record("library"), "loaded") != 0) {
        std::snprintf(out.value, sizeof out.value, "%s", record("jvmpath"));
        predict(out, launchNoLibrary, msg::cannotLoadLibrary, "the VM library did not load");
    } else if (has("refused")) {
        predict(out, launchNoJvm, msg::cannotCreateJvm,
                "more option words than the launcher has records for");
    } else if (has("created") && std::strcmp(record("created"), "0") != 0) {
        std::snprintf(why, sizeof why, "JNI_CreateJavaVM returned %s: the VM refused the options",
                      record("created"));
        predict(out, launchNoJvm, msg::cannotCreateJvm, why);
    } else if (!has("created") && loaded() && end == ChildEnd::exited) {
        // HotSpot ends the whole process on some option values (-Xmx1k).
        std::snprintf(out.value, sizeof out.value, "%s", g_lastOutput);
        predict(out, exitStatus, g_outputLines > 0 ? "%s\n" : nullptr,
                "the VM ended the process while it was being created");
    } else if (has("lookup") && std::strncmp(record("lookup"), "failed", 6) == 0) {
        // The VM's first calls into its own library threw: the launcher's
        // calls (FindClass, main) meet the same VM, so no start is promised.
        out.end = DryRunEnd::unknown;
        out.status = checkNoDryRunAnswer;
        std::snprintf(out.why, sizeof out.why, "%s",
                      "the VM threw at its first calls, before the main class could be looked "
                      "up: the launcher's own calls meet the same VM");
    } else if (has("lookup")) {
        predict(out, launchOk, nullptr,
                "nothing stands in the way of starting the VM (the main class was not looked up)");
    } else if (has("class") && std::strcmp(record("class"), "found") != 0) {
        const char* thrown = record("exception");
        if (std::strncmp(thrown, "java.lang.ClassNotFoundException", 32) == 0) {
            std::snprintf(why, sizeof why, "%s is not on the class path (%s)", name,
                          record("java.class.path")[0] != '\0'
                              ? record("java.class.path")
                              : "none given: the working directory");
            out.classNotFound = true;
            std::snprintf(out.classPath, sizeof out.classPath, "%s", record("java.class.path"));
        } else
            std::snprintf(why, sizeof why, "%s cannot be loaded: %s", name, thrown);
        predict(out, launchNoMainClass, msg::callMainFailed, why);
    } else if (has("main") && std::strcmp(record("main"), "missing") == 0) {
        std::snprintf(why, sizeof why, "%s has no main(String[])", name);
        predict(out, launchNoMainClass, msg::callMainFailed, why);
    } else if (has("main") && std::strcmp(record("main"), "not static") == 0) {
        std::snprintf(why, sizeof why, "main(String[]) of %s is not static", name);
        predict(out, launchNoMainClass, msg::callMainFailed, why);
    } else if (has("done")) {
        std::snprintf(why, sizeof why,
                      "nothing stands in the way of starting the VM and calling %s.main", name);
        predict(out, launchOk, nullptr, why);
        out.classFound = true;
        std::snprintf(out.classPath, sizeof out.classPath, "%s", record("java.class.path"));
    } else {
        out.end = DryRunEnd::unknown;
        out.status = checkNoDryRunAnswer;
        std::snprintf(out.why, sizeof out.why, "the dry run ended without an answer (%s)",
                      end == ChildEnd::crashed ? "the child crashed" : "it stopped early");
    }
}

ChildEnd runOneChild(const char* programPath, bool windowed, int count, char** arguments,
                     const char* tail, bool loaderMissing, bool bootPathRefused, int& exitStatus,
                     bool shareOn = false, bool jvmciAlone = false)
{
    g_records = {};
    g_outputLines = 0;
    g_lastOutput[0] = '\0';
    g_leftOutCount = 0;
    g_optionsFileCount = 0;
    g_launcherLine[0] = '\0';
    startArchiveObservation();
    resetFlagList();
    static const char* childArguments[maxChildArguments];
    int used = 0;
    childArguments[used++] = "--dry-run-child";
    if (loaderMissing)
        childArguments[used++] = "--loader-missing";
    if (bootPathRefused)
        childArguments[used++] = "--boot-path-refused";
    if (jvmciAlone)
        childArguments[used++] = "--jvmci-alone";
    if (shareOn)
        childArguments[used++] = "--share-on";
    if (windowed)
        childArguments[used++] = "--windowed";
    childArguments[used++] = programPath;
    childArguments[used++] = tail != nullptr ? "--tail" : "--";
    if (tail != nullptr)
        childArguments[used++] = tail;
    for (int i = 1; tail == nullptr && i < count && used < maxChildArguments; ++i)
        childArguments[used++] = arguments[i];
    ChildEnd end = runChild(childArguments, used, dryRunSeconds, takeLine, exitStatus);
    if (end == ChildEnd::interrupted) {
        // Asked to end: the child is ended already, and no prediction stands.
        std::printf("interrupted (signal %d): the dry run's child was ended\n", childStopSignal());
        std::fflush(stdout);
        std::exit(128 + childStopSignal());
    }
    return end;
}

bool archiveRefused()
{
    for (int i = 0; i < g_outputLines && i < keptOutputLines; ++i) {
        if (archiveRefusalLine(g_output[i], g_outputLengths[i]))
            return true;
    }
    return false;
}

void takeArchiveOutput(ArchiveFacts& facts)
{
    for (int i = 0; i < g_outputLines && i < keptOutputLines; ++i)
        takeArchiveReason(facts, g_output[i], g_outputLengths[i]);
}

// The archive the options name: mapped by the first start, or refused, in
// the VM's words, by a second one under -Xshare:on.
void reportArchive(const char* programPath, bool windowed, int count, char** arguments,
                   const char* tail, ChildEnd end, int exitStatus, DryRunOutcome& outcome)
{
    static ArchiveFacts facts;
    facts = {};
    std::snprintf(facts.path, sizeof facts.path, "%s", record("archive"));
    std::snprintf(facts.share, sizeof facts.share, "%s", record("share"));
    std::snprintf(facts.mapped, sizeof facts.mapped, "%s", record("archive mapped"));
    std::snprintf(facts.escapedEntry, sizeof facts.escapedEntry, "%s", record("archive entry"));
    std::snprintf(facts.escapedLetter, sizeof facts.escapedLetter, "%s", record("archive letter"));
    facts.escapedEvery = std::strcmp(record("archive every entry"), "yes") == 0;
    std::snprintf(facts.vmInfo, sizeof facts.vmInfo, "%s", record("java.vm.info"));
    facts.firstCreated = has("created") && std::strcmp(record("created"), "0") == 0;
    facts.firstEnded = !has("created") && loaded() && end == ChildEnd::exited && exitStatus != 0 &&
                       std::strcmp(facts.share, "on") == 0 && archiveRefused();
    if (facts.firstEnded)
        takeArchiveOutput(facts);
    if (archiveNeedsSecondStart(facts)) {
        int secondStatus = -1;
        ChildEnd second = runOneChild(programPath, windowed, count, arguments, tail, false, false,
                                      secondStatus, true);
        facts.secondRan = second == ChildEnd::exited;
        facts.secondCreated = has("created") && std::strcmp(record("created"), "0") == 0;
        if (facts.secondCreated)
            std::snprintf(facts.vmInfo, sizeof facts.vmInfo, "%s", record("java.vm.info"));
        else
            takeArchiveOutput(facts);
    }
    reportArchiveVerdict(facts, outcome.why, sizeof outcome.why);
}

}  // namespace

void runDryRun(const char* programPath, bool windowed, int count, char** arguments,
               const char* tail, DryRunOutcome& outcome)
{
    outcome = {};
    reportHeading("Dry run");
    reportNote("the launcher's own steps in a child process, up to the created VM: the configured");
    reportNote("  VM library itself runs, no class of the application; main is not called");
    reportEnvironmentOptions();
    int exitStatus = -1;
    ChildEnd end = runOneChild(programPath, windowed, count, arguments, tail, false, false, exitStatus);
    // A system class loader class that is not there, and a class library in
    // place of the runtime's own given to a runtime that refuses it, go to
    // the VM after all, in a second child: the VM refuses them as it
    // refuses the launcher's.
    bool loaderMissing = end != ChildEnd::notStarted && has("system loader") &&
                         std::strcmp(record("system loader"), "found") != 0;
    bool bootPathRefused = end != ChildEnd::notStarted && bootPathLeftOut() && runtimeRefusesBootPath();
    if (loaderMissing || bootPathRefused)
        end = runOneChild(programPath, windowed, count, arguments, tail, loaderMissing, bootPathRefused,
                          exitStatus);
    // JVMCI runs the runtime's code and the application's providers before
    // main: the runtime's alone runs in a child of its own, and the dry
    // run's records are then taken again.
    static JvmciAlone jvmci;
    jvmci = {};
    if (end != ChildEnd::notStarted && jvmciLeftOut()) {
        int jvmciStatus = -1;
        ChildEnd jvmciEnd = runOneChild(programPath, windowed, count, arguments, tail, false, false,
                                        jvmciStatus, false, true);
        jvmci.ended = jvmciEnd == ChildEnd::exited && loaded() && !has("created");
        jvmci.status = jvmciStatus;
        std::snprintf(jvmci.line, sizeof jvmci.line, "%s", g_outputLines > 0 ? g_lastOutput : "");
        end = runOneChild(programPath, windowed, count, arguments, tail, loaderMissing,
                          bootPathRefused, exitStatus);
    }
    if (end == ChildEnd::notStarted) {
        // The system's code tells a start the system refused (Wine's 1359,
        // say) from one this check could not even ask for.
        char note[96];
        const unsigned long error = childStartError();
        if (error != 0)
            std::snprintf(note, sizeof note, "the child process could not be started (error %lu): no dry run",
                          error);
        else
            std::snprintf(note, sizeof note, "the child process could not be started: no dry run");
        reportNote(note);
        outcome.end = DryRunEnd::noAnswer;
        return;
    }
    checkFlags();
    if (g_launcherLine[0] != '\0')
        reportBytes("the launcher prints", g_launcherLine, std::strlen(g_launcherLine));
    reportRecord("VM library", "library");
    reportLeftOut();
    if (has("created"))
        reportFact("JNI_CreateJavaVM returned", record("created"));
    reportRecord("refused before JNI_CreateJavaVM", "refused");
    reportRecord("java.version", "java.version");
    reportRecord("java.home", "java.home");
    reportRecord("java.class.path", "java.class.path");
    reportRecord("main class lookup", "lookup");
    if (has("class")) {
        char name[valueCapacity];
        dottedName(name, sizeof name);
        reportFact("Class.forName receives", name);
    }
    reportRecord("main class", "class");
    reportRecord("exception", "exception");
    reportRecord("main(String[])", "main");
    reportRecord("-XX flags", "flags checked");
    reportRecord("-XX flags the VM does not know, skipped without a word", "unknown flags");
    warnUnknownFlags();
    reportOutput();
    if (has("lookup") && std::strncmp(record("lookup"), "failed", 6) == 0) {
        reportNote("ran: JNI_CreateJavaVM with the launcher's option records less those left out;");
        reportNote("  the look-up of Class.forName and System.getProperty, which threw");
    } else if (has("lookup")) {
        reportNote("ran: JNI_CreateJavaVM with the launcher's option records less those left out,");
        reportNote("  nothing more: the VM offers no class library to look the main class up in");
    } else if (has("created")) {
        reportNote("ran: JNI_CreateJavaVM with the launcher's option records less those left out;");
        reportNote("  Class.forName(name, false, the thread's context class loader) and reflection");
        reportNote("  for main(String[]);");
        reportNote("  the VM's own list of its -XX flags (-XX:+PrintFlagsFinal, read off its output),");
        reportNote("  where it prints one; no crash report, no core (-XX:+SuppressFatalErrorMessage,");
        reportNote("  -XX:-CreateCoredumpOnCrash)");
        reportNote("not run: the class's static initialisers and main (the launcher's FindClass");
        reportNote("  runs the initialisers: an exception there still ends it with status 4)");
    }
    if (end == ChildEnd::timedOut) {
        outcome.end = DryRunEnd::unknown;
        outcome.status = checkNoDryRunAnswer;
        std::snprintf(outcome.why, sizeof outcome.why,
                      "the VM did not come back within %u s: the launcher would hang there",
                      dryRunSeconds);
        return;
    }
    if (end == ChildEnd::exited && !has("created") && loaded()) {
        char status[16];
        std::snprintf(status, sizeof status, "%d", exitStatus);
        reportFact("the VM ended the process with status", status);
    }
    predictFromRecords(end, exitStatus, outcome);
    if (jvmci.ended && outcome.end == DryRunEnd::answered && has("created")) {
        char line[2 * valueCapacity];
        std::snprintf(line, sizeof line, "status %d: %s", jvmci.status,
                      jvmci.line[0] != '\0' ? jvmci.line : "(no line)");
        reportFact("the runtime's own JVMCI, without the application's class path, ended the VM "
                   "with",
                   line);
        std::snprintf(outcome.value, sizeof outcome.value, "%s", jvmci.line);
        predict(outcome, jvmci.status, jvmci.line[0] != '\0' ? "%s\n" : nullptr,
                "the runtime's own JVMCI ends the VM's start before main (measured without the "
                "application's class path, so that none of its providers ran); the launcher's VM "
                "runs the application's JVMCI providers first, which this check does not run");
    }
    if (has("archive"))
        reportArchive(programPath, windowed, count, arguments, tail, end, exitStatus, outcome);
}
