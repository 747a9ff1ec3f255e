#include "archive_making.h"

#include <cstdio>
#include <cstring>

#include "archive_files.h"
#include "check_files.h"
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

// The VM's lines before it is created are held back: a refusal is one line.
char g_held[heldLines][lineCapacity];
int g_heldCount;
bool g_created;
bool g_refused;
char g_refusal[lineCapacity];
char g_archive[lineCapacity];
char g_lastLine[lineCapacity];
char g_escapedEntry[lineCapacity];
char g_escapedLetter[lineCapacity];
bool g_escapedEvery;

void keep(char* out, const char* text, std::size_t length)
{
    std::size_t kept = length < lineCapacity - 1 ? length : lineCapacity - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

void takeLine(const char* line, std::size_t length)
{
    char key[32];
    const char* value = nullptr;
    std::size_t valueLength = 0;
    if (readRecord(line, length, key, value, valueLength)) {
        if (std::strcmp(key, "archive") == 0)
            keep(g_archive, value, valueLength);
        else if (std::strcmp(key, "archive entry") == 0)
            keep(g_escapedEntry, value, valueLength);
        else if (std::strcmp(key, "archive letter") == 0)
            keep(g_escapedLetter, value, valueLength);
        else if (std::strcmp(key, "archive every entry") == 0)
            g_escapedEvery = valueLength == 3 && std::memcmp(value, "yes", 3) == 0;
        else if (std::strcmp(key, "training refused") == 0) {
            keep(g_refusal, value, valueLength);
            g_refused = true;
        } else if (std::strcmp(key, "created") == 0) {
            g_created = true;
            for (int i = 0; i < g_heldCount && i < heldLines; ++i)
                std::printf("%s\n", g_held[i]);
            std::fflush(stdout);
        }
        return;
    }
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

bool heldLineHolds(const char* text)
{
    for (int i = 0; i < g_heldCount && i < heldLines; ++i) {
        if (std::strstr(g_held[i], text) != nullptr)
            return true;
    }
    return false;
}

long fileSize(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return -1;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return size;
}

int notMade(const char* temporary, const char* why)
{
    std::remove(temporary);
    std::printf("no archive made: %s\n", why);
    return 1;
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
    char temporary[64];
    std::snprintf(temporary, sizeof temporary, "launchcheck-archive-%lu.part", processNumber());
    std::remove(temporary);

    static const char* childArguments[maxChildArguments];
    int used = 0;
    childArguments[used++] = "--dry-run-child";
    childArguments[used++] = "--train-archive";
    childArguments[used++] = temporary;
    if (build.windowed)
        childArguments[used++] = "--windowed";
    childArguments[used++] = programPath;
    childArguments[used++] = command.tail != nullptr ? "--tail" : "--";
    if (command.tail != nullptr)
        childArguments[used++] = command.tail;
    for (int i = 1; command.tail == nullptr && i < command.argumentCount && used < maxChildArguments;
         ++i)
        childArguments[used++] = command.arguments[i];
    int exitStatus = -1;
    ChildEnd end = runChild(childArguments, used, trainingSeconds, takeLine, exitStatus);

    char why[3 * lineCapacity];
    if (end == ChildEnd::notStarted)
        return notMade(temporary, "the training start could not be started");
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
    if (exitStatus != 0 || size <= 0) {
        std::snprintf(why, sizeof why,
                      "the training start ended with status %d%s (its last line: %s)", exitStatus,
                      size <= 0 ? " and the VM wrote no archive" : "",
                      g_lastLine[0] != '\0' ? g_lastLine : "none");
        return notMade(temporary, why);
    }
    if (!replaceFile(temporary, g_archive)) {
        std::snprintf(why, sizeof why, "the archive was written but cannot take the place of %s",
                      g_archive);
        return notMade(temporary, why);
    }
    if (g_escapedEntry[0] != '\0') {
        // The archive still serves the runtime's classes.
        char whose[2 * lineCapacity];
        char rule[2 * lineCapacity];
        describeEscapedEntry(g_escapedEntry, g_escapedLetter, g_escapedEvery, whose, sizeof whose,
                             rule, sizeof rule);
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
