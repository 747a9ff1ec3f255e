/*
 * Runs the launcher once in a child process and turns what the VM leaves behind into an archive
 * with a record of its jars beside it. makeArchive builds the child's arguments and hands takeLine
 * to runChild; takeLine sorts the output into records, class-load lines and plain text, and fills
 * the globals below. Once the child has ended, makeArchive reads those globals to choose one
 * failure message or to move two temporary files into place. Nothing resets the globals, so they
 * describe a single run per process.
 */
#include "archive_making.h"

#include <cstdio>
#include <cstring>

#include "archive_files.h"
#include "check_files.h"
#include "dry_run/archive_class_path.h"
#include "dry_run/archive_sources.h"
#include "dry_run/child_process.h"
#include "dry_run/class_data_archive.h"
#include "dry_run/dry_run_records.h"
#include "file_locations.h"
#include "launch_settings.h"
#include "launcher_facts.h"
#include "platform/platform.h"

namespace {

constexpr int maxChildArguments = 4096;
constexpr int heldLines = 40;
constexpr std::size_t lineCapacity = 1024;
constexpr int maxJars = 512;

// The VM's lines before it is created are held back: a refusal is one line.
char g_held[heldLines][lineCapacity];
// Counts lines beyond heldLines too, so the loops over g_held are bounded by both numbers: 45
// lines before creation give a count of 45, with the first 40 held.
int g_heldCount;
bool g_created;
bool g_refused;
char g_refusal[lineCapacity];
char g_archive[lineCapacity];
char g_lastLine[lineCapacity];
// Room for the longest g_archive and the longest g_suffix: 1023 + 63 characters and a terminator
// take 1087 of the 1088 bytes, so the name is not cut.
char g_temporary[lineCapacity + 64];
char g_suffix[64];
// The jars the training start read classes from, each with its first class.
char g_jars[maxJars][sourceTextCapacity];
char g_jarClasses[maxJars][sourceClassCapacity];
int g_jarCount;
bool g_tooManyJars;

// Cuts the text at 1023 bytes and terminates it; out must have room for lineCapacity bytes. The
// text itself needs no terminator.
void keep(char* out, const char* text, std::size_t length)
{
    std::size_t kept = length < lineCapacity - 1 ? length : lineCapacity - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

// Stores a jar once, with the class that first came from it; later classes from the same jar
// change nothing.
void noteJar(const char* source, const char* className)
{
    char jar[sourceTextCapacity];
    if (!jarOfSource(source, jar, sizeof jar))
        return;
    for (int i = 0; i < g_jarCount; ++i) {
        if (std::strcmp(g_jars[i], jar) == 0)
            return;
    }
    // Tested after the search for duplicates, so a full table still takes more classes from its
    // 512 jars. Only a further jar sets the flag, and makeArchive then gives up rather than write
    // a partial record.
    if (g_jarCount == maxJars) {
        g_tooManyJars = true;
        return;
    }
    std::snprintf(g_jars[g_jarCount], sizeof g_jars[0], "%s", jar);
    std::snprintf(g_jarClasses[g_jarCount], sizeof g_jarClasses[0], "%s", className);
    ++g_jarCount;
}

// A line of the VM's own unified log about its archive ("[0.8s][warning]
// [cds] Skipping ..."), which the dump writes as the VM ends.
bool archiveLogLine(const char* line, std::size_t length)
{
    if (length < 2 || line[0] != '[')
        return false;
    // Only the first 80 bytes are searched. In "[0.8s][warning][cds] Skipping" the match starts at
    // index 14, the bracket that closes "warning", and index 19 holds the closing ']'. A comma
    // there accepts a longer tag set such as "[cds,dynamic]".
    const std::size_t scanned = length < 80 ? length : 80;
    for (std::size_t i = 0; i + 5 <= scanned; ++i) {
        if (std::memcmp(line + i, "][cds", 5) == 0 && i + 5 < length &&
            (line[i + 5] == ']' || line[i + 5] == ','))
            return true;
    }
    return false;
}

// The order of the tests matters: records and class-load lines are consumed first, so neither is
// printed or becomes g_lastLine.
void takeLine(const char* line, std::size_t length)
{
    char key[32];
    const char* value = nullptr;
    std::size_t valueLength = 0;
    if (readRecord(line, length, key, value, valueLength)) {
        if (std::strcmp(key, "archive") == 0) {
            unescapeRecord(value, valueLength, g_archive, sizeof g_archive);
            // g_suffix must be set before the child runs, because the temporary file's name is put
            // together here. The child gets the same suffix as an argument.
            std::snprintf(g_temporary, sizeof g_temporary, "%s%s", g_archive, g_suffix);
        } else if (std::strcmp(key, "training refused") == 0) {
            keep(g_refusal, value, valueLength);
            g_refused = true;
        } else if (std::strcmp(key, "created") == 0) {
            // From here on lines are printed as they come. The held ones go out first to keep the
            // order.
            g_created = true;
            for (int i = 0; i < g_heldCount && i < heldLines; ++i)
                std::printf("%s\n", g_held[i]);
            std::fflush(stdout);
        }
        return;
    }
    char name[sourceClassCapacity];
    char source[sourceTextCapacity];
    if (readClassLoadLine(line, length, name, sizeof name, source, sizeof source)) {
        if (name[0] != '\0')
            noteJar(source, name);
        return;
    }
    // The VM's own lines are held back: the last line is the application's.
    if (g_created && archiveLogLine(line, length))
        return;
    // Blank lines do not replace the last line, so a failure message has words to quote.
    if (length > 0)
        keep(g_lastLine, line, length);
    if (g_created) {
        std::fwrite(line, 1, length, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
    }
    if (g_heldCount < heldLines)
        keep(g_held[g_heldCount], line, length);
    ++g_heldCount;
}

// The VM's archive log lines can be found here as well, since takeLine drops them only after the
// VM is created.
bool heldLineHolds(const char* text)
{
    for (int i = 0; i < g_heldCount && i < heldLines; ++i) {
        if (std::strstr(g_held[i], text) != nullptr)
            return true;
    }
    return false;
}

// Gives -1 for a file that cannot be opened or measured and 0 for an empty one; makeArchive takes
// either as no archive.
long fileSize(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return -1;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return size;
}

const char* stopName(int signal)
{
    switch (signal) {
    case 2:
        return "SIGINT (Ctrl-C)";
    case 15:
        return "SIGTERM";
    case 1:
        return "SIGHUP";
    default:
        return "a signal to end";
    }
}

// The temporary name is empty until the child names its archive, and then there is nothing to
// remove. The result 1 is the caller's exit status, except after a signal, where makeArchive
// returns 128 + the number instead: 130 for Ctrl-C.
int notMade(const char* temporary, const char* why)
{
    if (temporary[0] != '\0')
        std::remove(temporary);
    std::printf("no archive made: %s\n", why);
    return 1;
}

// The record of the jars beside the archive, written to its own temporary
// file first; false when it cannot be written whole.
bool writeSources(const char* temporary)
{
    std::FILE* file = std::fopen(temporary, "w");
    if (file == nullptr)
        return false;
    bool whole = true;
    for (int i = 0; i < g_jarCount; ++i) {
        char digest[digestTextCapacity];
        // A jar that yields no digest is left out of the record without failing it.
        if (!fileDigest(g_jars[i], digest))
            continue;
        // The write stands left of the &&, so later jars are still written after a failure while
        // whole stays false.
        whole = std::fprintf(file, "%s %s %s\n", digest, g_jarClasses[i], g_jars[i]) > 0 && whole;
    }
    // Closing comes first so that it happens even when whole is false; it also reports buffered
    // bytes that could not be written.
    return std::fclose(file) == 0 && whole;
}

// The first jar read whose path holds a letter HotSpot 17 does not match,
// and whether every jar read is such.
bool escapedJar(char* letter, std::size_t letterCapacity, const char*& jar, bool& every)
{
    jar = nullptr;
    // The loop goes on after the first hit, because a single plain jar is enough to clear every.
    // With no jars at all it is false.
    every = g_jarCount > 0;
    for (int i = 0; i < g_jarCount; ++i) {
        char found[escapedLetterCapacity];
        if (!pathEscapedInUrl(g_jars[i], found, sizeof found)) {
            every = false;
            continue;
        }
        if (jar == nullptr) {
            jar = g_jars[i];
            std::snprintf(letter, letterCapacity, "%s", found);
        }
    }
    return jar != nullptr;
}

}  // namespace

int makeArchive(const CheckCommand& command)
{
    static char programPath[pathBufferCapacity];
    if (!launcherPath(command.launcher, command.launcherIndex, programPath, sizeof programPath)) {
        std::printf("no archive made: no launcher at %s\n", command.launcher);
        return 1;
    }
    LauncherBuild build = {};
    readLauncherBuild(programPath, build);
    char modulePath[modulePathCapacity] = {};
    takeModulePath(programPath, modulePath);
    static char folder[pathBufferCapacity];
    deriveWorkingDirectory(modulePath, folder);
    // The child's current directory too: the options' paths are relative
    // to it, the temporary file's as well.
    changeDirectory(folder);
    // Beside the archive, once the training start names it.
    std::snprintf(g_suffix, sizeof g_suffix, ".launchcheck-%lu.part", processNumber());
    // Still empty here: takeLine fills the buffer during runChild, and the uses below then see the
    // name.
    const char* temporary = g_temporary;

    static const char* childArguments[maxChildArguments];
    int used = 0;
    // The order is the one parseCheckCommand reads. With process number 4242 and the arguments a
    // b, a launcher that is not windowed gets: --dry-run-child --train-archive
    // .launchcheck-4242.part, the launcher's path, -- a b.
    childArguments[used++] = "--dry-run-child";
    childArguments[used++] = "--train-archive";
    childArguments[used++] = g_suffix;
    if (build.windowed)
        childArguments[used++] = "--windowed";
    childArguments[used++] = programPath;
    childArguments[used++] = command.tail != nullptr ? "--tail" : "--";
    if (command.tail != nullptr)
        childArguments[used++] = command.tail;
    // Starts at 1 because arguments[0] is the caller's own "--" or an empty placeholder, and the
    // separator has already been added.
    for (int i = 1; command.tail == nullptr && i < command.argumentCount && used < maxChildArguments;
         ++i)
        childArguments[used++] = command.arguments[i];
    int exitStatus = -1;
    ChildEnd end = runChild(childArguments, used, trainingSeconds, takeLine, exitStatus);

    char why[3 * lineCapacity];
    if (end == ChildEnd::notStarted)
        return notMade(temporary, "the training start could not be started");
    if (end == ChildEnd::interrupted) {
        // The child's whole group is ended; what the VM began to write goes.
        const int signal = childStopSignal();
        std::snprintf(why, sizeof why, "the check got %s and ended the training start; %s is as "
                      "it was",
                      stopName(signal), g_archive[0] != '\0' ? g_archive : "the archive");
        notMade(temporary, why);
        return 128 + signal;
    }
    // Tested before g_created: the general message for a VM that was not created would hide the
    // reason the child gave.
    if (g_refused)
        return notMade(temporary, g_refusal);
    if (!g_created) {
        const char noBase[] = "base CDS archive is not loaded";
        if (heldLineHolds(noBase)) {
            std::snprintf(why, sizeof why,
                          "the runtime has no default class-data archive, which the application's "
                          "archive builds on (the VM: %s); make the runtime with jlink "
                          "--generate-cds-archive",
                          g_lastLine);
            return notMade(temporary, why);
        }
        std::snprintf(why, sizeof why,
                      "the training start ended before main, with status %d: %s", exitStatus,
                      g_lastLine[0] != '\0' ? g_lastLine : "(nothing printed)");
        return notMade(temporary, why);
    }
    if (end == ChildEnd::timedOut) {
        std::snprintf(why, sizeof why, "the training start ran past %u s and was ended",
                      trainingSeconds);
        return notMade(temporary, why);
    }
    if (end == ChildEnd::crashed)
        return notMade(temporary, "the training start crashed");
    long size = fileSize(temporary);
    if (exitStatus == 0 && size <= 0)
        return notMade(temporary, "the training start ended with status 0, and the VM wrote no "
                                  "archive: a VM without class-data sharing skips "
                                  "-XX:ArchiveClassesAtExit");
    // Success needs both a status of 0 and a file with bytes in it. An archive left by a start
    // that ended with status 3 is therefore removed, not put in place.
    if (exitStatus != 0 || size <= 0) {
        std::snprintf(why, sizeof why,
                      "the training start ended with status %d%s (its last line: %s)", exitStatus,
                      size <= 0 ? " and the VM wrote no archive" : "",
                      g_lastLine[0] != '\0' ? g_lastLine : "none");
        return notMade(temporary, why);
    }
    static char sources[lineCapacity + 16];
    static char sourcesTemporary[sizeof sources + sizeof g_suffix];
    // The record is prepared in full before either named file is touched, so a failure up to here
    // leaves the former archive and its record as they were.
    if (!sourcesPath(g_archive, sources, sizeof sources)) {
        std::snprintf(why, sizeof why, "the archive's path %s leaves no room for its record",
                      g_archive);
        return notMade(temporary, why);
    }
    std::snprintf(sourcesTemporary, sizeof sourcesTemporary, "%s%s", sources, g_suffix);
    if (g_tooManyJars || !writeSources(sourcesTemporary)) {
        std::remove(sourcesTemporary);
        std::snprintf(why, sizeof why, "the record of its jars, %s, cannot be written%s", sources,
                      g_tooManyJars ? " (more jars than it holds)" : "");
        return notMade(temporary, why);
    }
    // The archive moves first: if that fails, the old record still stands beside the old archive,
    // and both temporary files are removed.
    if (!replaceFile(temporary, g_archive)) {
        std::remove(sourcesTemporary);
        std::snprintf(why, sizeof why, "the archive was written but cannot take the place of %s",
                      g_archive);
        return notMade(temporary, why);
    }
    // An old record would say the new archive came from the old jars.
    if (!replaceFile(sourcesTemporary, sources)) {
        // The new archive stays and the run still counts as made, only without a record beside it.
        std::remove(sourcesTemporary);
        std::remove(sources);
    }
    char letter[escapedLetterCapacity];
    const char* escaped = nullptr;
    bool every = false;
    if (escapedJar(letter, sizeof letter, escaped, every)) {
        // The archive still serves the runtime's classes.
        char whose[2 * lineCapacity];
        char rule[2 * lineCapacity];
        describeEscapedEntry(escaped, letter, every, whose, sizeof whose, rule, sizeof rule);
        std::printf("made %s in %s: %ld bytes, the classes this start loaded but not %s, which "
                    "the VM will load from their jars, since %s; launchcheck %s says whether the "
                    "VM uses it\n",
                    g_archive, folder, size, whose, rule, programPath);
        return 0;
    }
    std::printf("made %s in %s: %ld bytes, the classes this start loaded; launchcheck %s says "
                "whether the VM uses it\n",
                g_archive, folder, size, programPath);
    return 0;
}
