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
#include "vm_flags.h"
#include "vm_options.h"

namespace {

char g_className[LaunchSettings::mainClassCapacity];
char g_launcherPath[modulePathCapacity];
char g_launcherFolder[pathBufferCapacity];
char g_optionText[LaunchSettings::optionsCapacity];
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
JavaVMOption g_keptOptions[maxVmOptions];
// The neutral forms of left-out flags, one after another: each is shorter
// than its word, so together they fit as the option text does.
char g_neutralForms[LaunchSettings::optionsCapacity];
JavaVMInitArgs g_keptArgs;

// Each option left out, as "KIND WORD": the check names the kind's reason.
void recordLeftOut(int kind, const char* word)
{
    char value[LaunchSettings::optionsCapacity + 16];
    std::snprintf(value, sizeof value, "%d %s", kind, word);
    writeRecord("left out", value);
}

// The child runs in the launcher's folder, the VM's working directory.
bool fileIsMissing(const char* word)
{
    char path[LaunchSettings::optionsCapacity];
    if (!fileTheVmNeeds(word, path, sizeof path))
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return true;
    std::fclose(file);
    return false;
}

// Stands between the launcher's createJvm and the VM's export: hands the
// VM the launcher's option records less the ones the dry run leaves out,
// and keeps the whole result, of which the launcher passes on one byte.
jint JNICALL dryRunCreate(JavaVM** vm, void** env, void* initArgs)
{
    const JavaVMInitArgs* given = static_cast<const JavaVMInitArgs*>(initArgs);
    g_keptArgs = *given;
    int kept = 0;
    std::size_t neutralUsed = 0;
    for (int i = 0; i < given->nOptions && i < maxVmOptions; ++i) {
        const char* word = given->options[i].optionString;
        int kind = leftOutKind(word);
        if (kind >= 0 && fileIsMissing(word)) {
            writeRecord("missing file", word);
        } else if (kind >= 0 && g_loaderMissing && namesLoader(word)) {
            writeRecord("missing class", word);
        } else if (kind >= 0 && g_bootPathRefused && replacesBootPath(word)) {
            writeRecord("refused option", word);
        } else if (kind >= 0) {
            recordLeftOut(kind, word);
            if (namesLoader(word))
                std::snprintf(g_loaderName, sizeof g_loaderName, "%s",
                              word + sizeof g_loaderOption - 1);
            char* neutral = g_neutralForms + neutralUsed;
            if (!neutralForm(word, neutral, sizeof g_neutralForms - neutralUsed))
                continue;
            neutralUsed += std::strlen(neutral) + 1;
            g_keptOptions[kept] = given->options[i];
            g_keptOptions[kept++].optionString = neutral;
            continue;
        }
        noteArchiveOption(word);
        g_keptOptions[kept++] = given->options[i];
    }
    // Last, so that it wins over the launcher's own -Xshare.
    static char shareOn[] = "-Xshare:on";
    if (shareOnAsked() && kept < maxVmOptions) {
        g_keptOptions[kept].optionString = shareOn;
        g_keptOptions[kept++].extraInfo = nullptr;
        noteArchiveOption(shareOn);
    }
    recordArchiveOptions();
    // Where each class comes from: the archive or its jar.
    static char log[sizeof classLoadLogOption];
    if (archiveObserved() && kept < maxVmOptions) {
        std::memcpy(log, classLoadLogOption, sizeof log);
        g_keptOptions[kept].optionString = log;
        g_keptOptions[kept++].extraInfo = nullptr;
    }
    g_keptArgs.nOptions = kept;
    g_keptArgs.options = g_keptOptions;
    g_createCalled = true;
    g_createResult = g_realCreate(vm, env, &g_keptArgs);
    return g_createResult;
}

void libraryLoaded(JvmEntryPoints& entryPoints)
{
    writeRecord("library", "loaded");
    // createJvm splits the option text in place.
    std::memcpy(g_optionText, LaunchSettings::java_options, sizeof g_optionText);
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
    recordUnknownFlags(g_jniEnv, g_optionText);
    recordArchiveUse(g_jniEnv);
    writeRecord("done", "yes");
    return 0;
}

}  // namespace

int runDryRunChild(const char* programPath, bool windowed, int count, char** arguments,
                   const char* tail, bool loaderMissing, bool bootPathRefused)
{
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
