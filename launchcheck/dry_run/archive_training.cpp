/*
 * Runs the launcher in a child so that its VM writes a class-data archive on exit.
 * runTrainingChild hands hooks to runAsTheLauncher; libraryLoaded puts trainingCreate in place of
 * the VM's create function, and trainingCreate checks the launcher's options, swaps the archive
 * words and calls the real function. Where no archive could come of the start, refuse writes a
 * record and sets g_refused, which keeps failed from reporting the same thing again. The
 * file-level state serves one such run per process.
 */
#include "archive_training.h"

#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "byte_source.h"
#include "archive_files.h"
#include "archive_sources.h"
#include "check_files.h"
#include "class_data_archive.h"
#include "child_process.h"
#include "dry_run_child.h"
#include "dry_run_records.h"
#include "failure_report.h"
#include "file_locations.h"
#include "jar_manifest.h"
#include "launch_sequence.h"
#include "launch_settings.h"
#include "vm_bootstrap.h"
#include "vm_option_parser.h"
#include "vm_options.h"

namespace {

const char g_archiveOption[] = "-XX:SharedArchiveFile=";
const char g_classPathOption[] = "-Djava.class.path=";
const char g_shareOption[] = "-Xshare:";

// The pointer is kept, not the text, so the caller's string must live until trainingCreate has
// run.
const char* g_temporarySuffix;
char g_dumpOption[LaunchSettings::optionsCapacity + 96];
char g_baseOption[LaunchSettings::optionsCapacity + 32];
char g_logOption[sizeof classLoadLogOption];
CreateJavaVmFunction g_realCreate;
// This array and the words built above are static, so they outlast the call that hands them to the
// VM.
JavaVMOption g_options[maxVmOptions];
JavaVMInitArgs g_args;
bool g_refused;

bool startsWith(const char* word, const char* text)
{
    return std::strncmp(word, text, std::strlen(text)) == 0;
}

// A folder with anything in it; HotSpot takes an empty one.
bool folderWithFiles(const char* path)
{
    if (probePath(path) != PathKind::folder)
        return false;
    return !folderIsEmpty(path);
}

// The folder entries of a jar's manifest Class-Path, relative to the jar's
// own folder, which the VM puts on the class path too.
bool manifestNamesFolder(const char* jar, char* found, std::size_t capacity)
{
    // Also called for entries that are no jars: whatever cannot be opened or read as a jar counts
    // as naming no folder.
    ByteSource source;
    if (!openFileSource(jar, source))
        return false;
    static JarManifest manifest;
    // The static manifest is cleared first, so that nothing from the jar before remains in it.
    manifest = {};
    bool read = readJarManifest(source, manifest) == JarRead::ok;
    closeFileSource(source);
    if (!read)
        return false;
    // The length up to and including the last slash: "lib/app.jar" gives 4, so the entry
    // "classes/" becomes "lib/classes/". A jar named without a folder gives 0 and leaves its
    // entries unchanged.
    std::size_t folderLength = 0;
    for (std::size_t i = 0; jar[i] != '\0'; ++i) {
        if (jar[i] == '/' || jar[i] == '\\')
            folderLength = i + 1;
    }
    const char* entry = manifest.classPath;
    while (*entry != '\0') {
        std::size_t length = std::strcspn(entry, " ");
        char path[LaunchSettings::optionsCapacity];
        if (length > 0 && folderLength + length < sizeof path) {
            std::memcpy(path, jar, folderLength);
            std::memcpy(path + folderLength, entry, length);
            path[folderLength + length] = '\0';
            if (folderWithFiles(path)) {
                std::snprintf(found, capacity, "%.1024s (from the Class-Path of %.1024s)", path, jar);
                return true;
            }
        }
        entry += length;
        while (*entry == ' ')
            ++entry;
    }
    return false;
}

// The first class path entry that is a folder with files in it.
bool classPathNamesFolder(const char* classPath, char* found, std::size_t capacity)
{
    // Each entry is tried first as a folder, then as a jar whose manifest may name one. Empty
    // entries and those too long for path are skipped, and the search stops at the first find.
    const char separator = classPathSeparator();
    const char* entry = classPath;
    for (;;) {
        const char* end = std::strchr(entry, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - entry)
                                            : std::strlen(entry);
        char path[LaunchSettings::optionsCapacity];
        if (length > 0 && length < sizeof path) {
            std::memcpy(path, entry, length);
            path[length] = '\0';
            if (folderWithFiles(path)) {
                std::snprintf(found, capacity, "%s", path);
                return true;
            }
            if (manifestNamesFolder(path, found, capacity))
                return true;
        }
        if (end == nullptr)
            return false;
        entry = end + 1;
    }
}

// -XX:-UseSharedSpaces, the last of -XX:+ and -XX:- winning (HotSpot takes
// no other spelling of a bool flag): the VM then maps no base archive and
// makes none on top of it.
bool sharingTurnedOff(const char* word, bool& off)
{
    // off changes only when the word is this flag, so calling this on each word in order leaves
    // the last setting: -XX:-UseSharedSpaces followed by -XX:+UseSharedSpaces ends as false.
    FlagWord flag = parseFlagWord(word);
    if ((flag.form != FlagForm::on && flag.form != FlagForm::off) ||
        std::strcmp(flag.name, "UseSharedSpaces") != 0)
        return false;
    off = flag.form == FlagForm::off;
    return true;
}

// The result goes back to the launcher as a failed VM creation, so the launch ends by its usual
// path for that.
jint refuse(const char* reason)
{
    writeRecord("training refused", reason);
    g_refused = true;
    return JNI_ERR;
}

// The launcher's option records, the archive's name swapped for the
// archive to write.
jint JNICALL trainingCreate(JavaVM** vm, void** env, void* initArgs)
{
    const JavaVMInitArgs* given = static_cast<const JavaVMInitArgs*>(initArgs);
    const char* archive = nullptr;
    // Without a -Djava.class.path= word the current folder is checked as the class path. Where a
    // word comes more than once, the last one counts, for the class path and -Xshare: alike.
    const char* classPath = ".";
    const char* share = "auto";
    bool sharingOff = false;
    int kept = 0;
    for (int i = 0; i < given->nOptions && i < maxVmOptions; ++i) {
        const char* word = given->options[i].optionString;
        // = and := alike: the name goes, this start writes the archive.
        if (flagValue(word, "SharedArchiveFile", archive))
            continue;
        sharingTurnedOff(word, sharingOff);
        if (startsWith(word, g_classPathOption))
            classPath = word + sizeof g_classPathOption - 1;
        if (startsWith(word, g_shareOption))
            share = word + sizeof g_shareOption - 1;
        // Words are copied as records whose strings still belong to the launcher; -Xshare: and the
        // class path stay among them, as they are only looked at.
        g_options[kept++] = given->options[i];
    }
    if (archive == nullptr || archive[0] == '\0')
        return refuse("the options name no -XX:SharedArchiveFile=: add one to java_options "
                      "(-XX:SharedArchiveFile=app.jsa, relative to the launcher's folder)");
    // BASE:TOP: the application's archive is TOP, made on top of BASE.
    static char top[LaunchSettings::optionsCapacity];
    archiveTop(archive, top, sizeof top);
    // Written before the checks below, so the archive's name is on record even when one of them
    // refuses the start.
    writeRecord("archive", top);
    if (std::strcmp(share, "off") == 0)
        return refuse("the options hold -Xshare:off, under which the VM neither uses an archive nor "
                      "makes one: leave it out");
    if (sharingOff)
        return refuse("the options hold -XX:-UseSharedSpaces, under which the VM neither uses an "
                      "archive nor makes one: leave it out");
    if (top[0] == '\0')
        return refuse("-XX:SharedArchiveFile= names no archive after its base: add one "
                      "(-XX:SharedArchiveFile=BASE:app.jsa)");
    char folder[LaunchSettings::optionsCapacity + 96];
    if (classPathNamesFolder(classPath, folder, sizeof folder)) {
        char reason[sizeof folder + 160];
        std::snprintf(reason, sizeof reason,
                      "the class path holds the folder %s, whose classes HotSpot does not archive "
                      "(it ends with status 1 and writes nothing): put them in a jar",
                      folder);
        return refuse(reason);
    }
    // Beside the archive, on its file system: the rename then replaces it
    // in one step.
    std::snprintf(g_dumpOption, sizeof g_dumpOption, "-XX:ArchiveClassesAtExit=%s%s", top,
                  g_temporarySuffix);
    // Up to three words follow: the base archive, the archive to write and the log. Room for all
    // three is asked for even when there is no base.
    if (kept + 3 > maxVmOptions)
        return refuse("no room for one more option word");
    const char* separator = std::strchr(archive, classPathSeparator());
    // With "base.jsa:app.jsa" the first 8 characters are the base, giving
    // -XX:SharedArchiveFile=base.jsa, while the new archive is written for app.jsa. Without a
    // separator no such word is added, and the VM uses its default base.
    if (separator != nullptr) {
        std::snprintf(g_baseOption, sizeof g_baseOption, "%s%.*s", g_archiveOption,
                      static_cast<int>(separator - archive), archive);
        g_options[kept].optionString = g_baseOption;
        g_options[kept++].extraInfo = nullptr;
    }
    g_options[kept].optionString = g_dumpOption;
    g_options[kept++].extraInfo = nullptr;
    // Which jar each class came from: the archive's record of its jars.
    g_options[kept].optionString = g_logOption;
    g_options[kept++].extraInfo = nullptr;
    // The copy keeps the launcher's JNI version and its choice about unrecognized options; only
    // the option list and its count are replaced.
    g_args = *given;
    g_args.options = g_options;
    g_args.nOptions = kept;
    // A failure of the VM itself is returned unchanged and leaves g_refused false, so failed
    // reports it in the ordinary way.
    jint result = g_realCreate(vm, env, &g_args);
    if (result == JNI_OK)
        writeRecord("created", "0");
    return result;
}

void libraryLoaded(JvmEntryPoints& entryPoints)
{
    // The real function must be saved before its place is overwritten; in the other order
    // trainingCreate would call itself.
    g_realCreate = entryPoints.createJavaVm;
    entryPoints.createJavaVm = trainingCreate;
}

// The launcher's own line, unless the training start refused itself.
int failed(LaunchStatus status, const char* message, const char* value)
{
    // The refusal's record already holds the reason, so only the status is passed on.
    if (g_refused)
        return status;
    return reportFailure(status, message, value);
}

}  // namespace

int runTrainingChild(const char* programPath, bool windowed, int count, char** arguments,
                     const char* tail, const char* temporarySuffix)
{
    g_temporarySuffix = temporarySuffix;
    // JavaVMOption takes a pointer to non-const char, so the constant is copied to a writable
    // array of the same size, terminator included.
    std::memcpy(g_logOption, classLoadLogOption, sizeof g_logOption);
    return runAsTheLauncher(programPath, windowed, count, arguments, tail,
                            {nullptr, failed, libraryLoaded, nullptr});
}
