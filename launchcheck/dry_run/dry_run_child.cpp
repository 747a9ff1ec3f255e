#include "dry_run_child.h"

#include <cstdio>
#include <cstring>

#include "archive_sources.h"
#include "arguments.h"
#include "child_process.h"
#include "class_data_archive.h"
#include "file_locations.h"
#include "dry_run_records.h"
#include "java_lookup.h"
#include "launch_sequence.h"
#include "launch_settings.h"
#include "left_out_options.h"
#include "vm_bootstrap.h"
#include "vm_option_parser.h"
#include "vm_options.h"

namespace {

char g_className[LaunchSettings::mainClassCapacity];
char g_launcherPath[modulePathCapacity];
char g_launcherFolder[pathBufferCapacity];
// The last -Djava.system.class.loader= left out, whose value the VM takes.
char g_loaderName[LaunchSettings::optionsCapacity];
bool g_loaderMissing;
// A runtime of Java 9 or later refuses a class library in place of or
// before its own: the word goes to the VM after all.
bool g_bootPathRefused;

const char g_loaderOption[] = "-Djava.system.class.loader=";

bool namesLoader(const char* word)
{
    return std::strncmp(word, g_loaderOption, sizeof g_loaderOption - 1) == 0;
}

CreateJavaVmFunction g_realCreate;
jint g_createResult;
bool g_createCalled;
// The launcher's records and the words of the options files they name.
constexpr int keptCapacity = 512;
JavaVMOption g_keptOptions[keptCapacity];
int g_kept;
// The neutral forms of left-out flags, one after another: each is shorter
// than its word, so together they fit as the option text does.
char g_neutralForms[LaunchSettings::optionsCapacity];
std::size_t g_neutralUsed;
// An options file's text and its words, as the VM reads them.
constexpr std::size_t fileTextCapacity = 64 * 1024;
constexpr int fileWordCapacity = 256;
char g_fileText[fileTextCapacity];
char g_fileWords[2 * fileTextCapacity];
std::size_t g_fileWordsUsed;
const char* g_fileWordStarts[fileWordCapacity];
JavaVMInitArgs g_keptArgs;
// Whether any word sets an -XX flag; whether the launcher's words ask for
// the flag list themselves.
bool g_anyFlag;
bool g_flagListGiven;
// -XX:+UnlockExperimentalVMOptions, as far as the words have come.
bool g_experimentalUnlocked;
// The JVMCI flags go to the VM, and nothing of the application's where
// JVMCI looks for its service providers.
bool g_jvmciAlone;
// No one can make a file in this folder (procfs): the class path then
// holds nothing.
char g_noClassPath[] = "-Djava.class.path=/proc/launchcheck-hides-the-class-path";

// Where JVMCI finds providers of the application's.
bool namesApplicationCode(const char* word)
{
    const char* const paths[] = {"-Djava.class.path=", "--module-path=", "-Xbootclasspath/a:",
                                 "--upgrade-module-path=", "--patch-module="};
    for (const char* path : paths) {
        if (std::strncmp(word, path, std::strlen(path)) == 0)
            return true;
    }
    return false;
}

// Each option left out, as "KIND WORD": the check names the kind's reason.
void recordLeftOut(int kind, const char* word, const char* file)
{
    char value[LaunchSettings::optionsCapacity + 2 * pathBufferCapacity];
    if (file != nullptr)
        std::snprintf(value, sizeof value, "%d %s (in %s)", kind, word, file);
    else
        std::snprintf(value, sizeof value, "%d %s", kind, word);
    writeRecord("left out", value);
}

// A word that names its file by an empty path: the VM opens none.
bool namesNoFile(const char* word)
{
    const char* path = nullptr;
    if (optionsFileOf(word, path) != OptionsFile::none)
        return path[0] == '\0';
    return std::strncmp(word, "-javaagent:", 11) == 0 && (word[11] == '\0' || word[11] == '=');
}

// The child runs in the launcher's folder, the VM's working directory.
bool fileIsMissing(const char* word)
{
    char path[LaunchSettings::optionsCapacity];
    if (!fileTheVmNeeds(word, path, sizeof path))
        return namesNoFile(word);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return true;
    std::fclose(file);
    return false;
}

void keep(const JavaVMOption& option, const char* text)
{
    if (g_kept >= keptCapacity)
        return;
    g_keptOptions[g_kept] = option;
    g_keptOptions[g_kept++].optionString = const_cast<char*>(text);
}

// A word the dry run hands the VM, its neutral form, or nothing: file is
// the options file it was read from, or null.
void takeWord(const JavaVMOption& option, const char* word, const char* file)
{
    FlagWord flag = parseFlagWord(word);
    const char* path = nullptr;
    g_anyFlag = g_anyFlag || flag.form != FlagForm::notFlag;
    if (flag.form == FlagForm::on || flag.form == FlagForm::off || flag.form == FlagForm::value ||
        flag.form == FlagForm::reset) {
        if (optionsFileOf(word, path) == OptionsFile::none)
            writeRecord("flag", word);
    }
    if (flag.form == FlagForm::on && std::strcmp(flag.name, "PrintFlagsFinal") == 0)
        g_flagListGiven = true;
    if ((flag.form == FlagForm::on || flag.form == FlagForm::off) &&
        std::strcmp(flag.name, "UnlockExperimentalVMOptions") == 0)
        g_experimentalUnlocked = flag.form == FlagForm::on;
    int kind = leftOutKind(word);
    if (g_jvmciAlone && (choosesTheRuntimesJvmci(word) || namesApplicationCode(word))) {
        if (choosesTheRuntimesJvmci(word))
            keep(option, word);
        return;
    }
    if (kind >= 0 && !g_experimentalUnlocked && leftOutWithItsFamily(word)) {
        writeRecord("locked flag", word);
        keep(option, word);
        return;
    }
    if (kind < 0) {
        noteArchiveOption(word);
        keep(option, word);
        return;
    }
    recordLeftOut(kind, word, file);
    if (namesLoader(word))
        std::snprintf(g_loaderName, sizeof g_loaderName, "%s", word + sizeof g_loaderOption - 1);
    char* neutral = g_neutralForms + g_neutralUsed;
    if (!neutralForm(word, neutral, sizeof g_neutralForms - g_neutralUsed))
        return;
    g_neutralUsed += std::strlen(neutral) + 1;
    keep(option, neutral);
}

// The words of the options file word names; -1 when the VM refuses its
// text, -2 when it cannot be read whole here.
int readOptionsFile(const char* word, OptionsFile kind)
{
    char path[LaunchSettings::optionsCapacity];
    if (!fileTheVmNeeds(word, path, sizeof path))
        return -2;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return -2;
    std::size_t length = std::fread(g_fileText, 1, sizeof g_fileText, file);
    bool whole = length < sizeof g_fileText && std::feof(file) != 0;
    std::fclose(file);
    if (!whole)
        return -2;
    int count = optionsFileWords(kind, g_fileText, length, g_fileWords + g_fileWordsUsed,
                                 sizeof g_fileWords - g_fileWordsUsed, g_fileWordStarts,
                                 fileWordCapacity);
    if (count > 0) {
        const char* last = g_fileWordStarts[count - 1];
        g_fileWordsUsed = static_cast<std::size_t>(last - g_fileWords) + std::strlen(last) + 1;
    }
    return count;
}

// An options file the VM reads: its words go through the table as the
// launcher's own do; a file that cannot be read whole is left out.
void takeOptionsFile(const JavaVMOption& option, const char* word, OptionsFile kind)
{
    int count = readOptionsFile(word, kind);
    if (count == -1) {
        // The VM refuses a quote left open before it takes any word.
        writeRecord("refused file", word);
        keep(option, word);
        return;
    }
    if (count < 0) {
        recordLeftOut(leftOutKind(word), word, nullptr);
        return;
    }
    const char* path = nullptr;
    optionsFileOf(word, path);
    writeRecord("options file", word);
    for (int i = 0; i < count; ++i) {
        const char* inner = g_fileWordStarts[i];
        const char* nested = nullptr;
        // One file inside another is not read here.
        if (optionsFileOf(inner, nested) != OptionsFile::none) {
            recordLeftOut(leftOutKind(inner), inner, path);
            continue;
        }
        JavaVMOption innerOption = {const_cast<char*>(inner), nullptr};
        takeWord(innerOption, inner, path);
    }
}

// Stands between the launcher's createJvm and the VM's export: hands the
// VM the launcher's option records less the ones the dry run leaves out,
// and keeps the whole result, of which the launcher passes on one byte.
jint JNICALL dryRunCreate(JavaVM** vm, void** env, void* initArgs)
{
    const JavaVMInitArgs* given = static_cast<const JavaVMInitArgs*>(initArgs);
    g_keptArgs = *given;
    g_kept = 0;
    g_neutralUsed = 0;
    g_fileWordsUsed = 0;
    g_experimentalUnlocked = false;
    const int count = given->nOptions < maxVmOptions ? given->nOptions : maxVmOptions;
    // HotSpot takes the last -XX:Flags= file only, before every other word.
    int settings = -1;
    const char* path = nullptr;
    for (int i = 0; i < count; ++i) {
        if (optionsFileOf(given->options[i].optionString, path) == OptionsFile::settings)
            settings = i;
    }
    for (int i = 0; i < count; ++i) {
        const char* word = given->options[i].optionString;
        OptionsFile file = optionsFileOf(word, path);
        if (i == settings && !fileIsMissing(word))
            takeOptionsFile(given->options[i], word, file);
    }
    for (int i = 0; i < count; ++i) {
        const JavaVMOption& option = given->options[i];
        const char* word = option.optionString;
        int kind = leftOutKind(word);
        OptionsFile file = optionsFileOf(word, path);
        if (file == OptionsFile::settings && i != settings) {
            // One the VM passes over: only the last counts.
            recordLeftOut(kind, word, nullptr);
        } else if (kind >= 0 && fileIsMissing(word)) {
            writeRecord("missing file", word);
            keep(option, word);
        } else if (file == OptionsFile::settings) {
            // Read above.
        } else if (file == OptionsFile::options) {
            takeOptionsFile(option, word, file);
        } else if (kind >= 0 && g_loaderMissing && !g_jvmciAlone && namesLoader(word)) {
            writeRecord("missing class", word);
            keep(option, word);
        } else if (kind >= 0 && g_bootPathRefused && !g_jvmciAlone && replacesBootPath(word)) {
            writeRecord("refused option", word);
            keep(option, word);
        } else {
            takeWord(option, word, nullptr);
        }
    }
    // Last, so that they win over the launcher's own: the flag list the VM
    // prints as it is created, read for the flags it knows; no crash report,
    // no core; -Xshare:on for the archive's second start.
    static char flagList[] = "-XX:+PrintFlagsFinal";
    static char noReport[] = "-XX:+SuppressFatalErrorMessage";
    static char noCore[] = "-XX:-CreateCoredumpOnCrash";
    static char shareOn[] = "-Xshare:on";
    if (g_jvmciAlone && g_kept < keptCapacity) {
        g_keptOptions[g_kept].optionString = g_noClassPath;
        g_keptOptions[g_kept++].extraInfo = nullptr;
    }
    if (g_anyFlag && !g_flagListGiven && g_kept < keptCapacity) {
        g_keptOptions[g_kept].optionString = flagList;
        g_keptOptions[g_kept++].extraInfo = nullptr;
    }
    if (g_anyFlag)
        writeRecord("flag list", g_flagListGiven ? "given" : "asked");
    char* const always[] = {noReport, noCore};
    for (char* word : always) {
        if (g_kept < keptCapacity) {
            g_keptOptions[g_kept].optionString = word;
            g_keptOptions[g_kept++].extraInfo = nullptr;
        }
    }
    if (shareOnAsked() && g_kept < keptCapacity) {
        g_keptOptions[g_kept].optionString = shareOn;
        g_keptOptions[g_kept++].extraInfo = nullptr;
        noteArchiveOption(shareOn);
    }
    recordArchiveOptions();
    // Where each class comes from: the archive or its jar.
    static char log[sizeof classLoadLogOption];
    if (archiveObserved() && g_kept < keptCapacity) {
        std::memcpy(log, classLoadLogOption, sizeof log);
        g_keptOptions[g_kept].optionString = log;
        g_keptOptions[g_kept++].extraInfo = nullptr;
    }
    g_keptArgs.nOptions = g_kept;
    g_keptArgs.options = g_keptOptions;
    g_createCalled = true;
    g_createResult = g_realCreate(vm, env, &g_keptArgs);
    return g_createResult;
}

void libraryLoaded(JvmEntryPoints& entryPoints)
{
    writeRecord("library", "loaded");
    g_realCreate = entryPoints.createJavaVm;
    entryPoints.createJavaVm = dryRunCreate;
}

int failed(LaunchStatus status, const char*, const char*)
{
    char result[16];
    switch (status) {
    case launchNoArguments:
        writeRecord("configuration", "refused");
        break;
    case launchNoLibrary:
        writeRecord("jvmpath", LaunchSettings::java_jvmpath);
        writeRecord("library", "not loaded");
        break;
    case launchNoJvm:
        std::snprintf(result, sizeof result, "%ld", static_cast<long>(g_createResult));
        // More words than records: refused before the VM was asked.
        writeRecord(g_createCalled ? "created" : "refused", result);
        break;
    default:
        break;
    }
    return 0;
}

// In place of the launcher's FindClass and main.
int vmCreated()
{
    writeRecord("created", "0");
    std::memcpy(g_className, LaunchSettings::java_mainclass, sizeof g_className);
    slashClassName(g_className);
    writeRecord("findclass", g_className);
    lookUpMainClass(g_jniEnv, g_className);
    lookUpSystemLoader(g_jniEnv, g_loaderName);
    recordArchiveUse(g_jniEnv);
    writeRecord("done", "yes");
    return 0;
}

}  // namespace

int runDryRunChild(const char* programPath, bool windowed, int count, char** arguments,
                   const char* tail, bool loaderMissing, bool bootPathRefused, bool jvmciAlone)
{
    g_jvmciAlone = jvmciAlone;
    g_loaderMissing = loaderMissing;
    g_bootPathRefused = bootPathRefused;
    return runAsTheLauncher(programPath, windowed, count, arguments, tail,
                            {nullptr, failed, libraryLoaded, vmCreated});
}

int runAsTheLauncher(const char* programPath, bool windowed, int count, char** arguments,
                     const char* tail, LaunchHooks hooks)
{
    launcherOwnPath(programPath, g_launcherPath, sizeof g_launcherPath);
    deriveWorkingDirectory(g_launcherPath, g_launcherFolder);
    searchLikeTheLauncher(g_launcherFolder);
    hooks.modulePath = g_launcherPath;
    LaunchArguments launchArguments = tail != nullptr ? windowedArguments(tail)
                                      : windowed      ? windowedArgumentsFromVector(count, arguments)
                                                      : consoleArguments(count, arguments);
    return runLaunchSequence(launchArguments, &hooks);
}
