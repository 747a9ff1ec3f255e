#include "dry_run_child.h"

#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "command_tail.h"
#include "dry_run_records.h"
#include "file_locations.h"
#include "java_lookup.h"
#include "launch_config.h"
#include "launch_settings.h"
#include "launcher_facts.h"
#include "platform/platform.h"
#include "vm_bootstrap.h"
#include "vm_flags.h"

namespace {

char g_workingDirectory[pathBufferCapacity];
char g_tail[LaunchSettings::optionsCapacity];
char g_className[LaunchSettings::mainClassCapacity];
char g_optionText[LaunchSettings::optionsCapacity];

CreateJavaVmFunction g_realCreate;
jint g_createResult;

// Stands between the launcher's createJvm and the VM's export, to keep the
// whole result, of which the launcher passes on one byte.
jint JNICALL recordingCreate(JavaVM** vm, void** env, void* initArgs)
{
    g_createResult = g_realCreate(vm, env, initArgs);
    return g_createResult;
}

StepStatus appendLauncherArguments(bool windowed, int count, char** arguments)
{
    if (!windowed)
        return appendArguments(count, arguments);
    // The windowed build takes one command-line tail.
    bool built = buildCommandTail(count, arguments, g_tail, sizeof g_tail);
    return appendCommandLine(built ? g_tail : nullptr);
}

}  // namespace

int runDryRunChild(const char* programPath, bool windowed, int count, char** arguments,
                   const char* tail)
{
    char modulePath[modulePathCapacity] = {};
    takeModulePath(programPath, modulePath);
    deriveWorkingDirectory(modulePath, g_workingDirectory);
    changeDirectory(g_workingDirectory);
    deriveConfigPath(modulePath, g_pathBuffer);
    if (loadJvmArguments() != stepOk) {
        writeRecord("configuration", "refused");
        return 0;
    }
    StepStatus appended = tail != nullptr ? appendCommandLine(tail)
                                          : appendLauncherArguments(windowed, count, arguments);
    if (appended != stepOk) {
        writeRecord("arguments", "refused");
        return 0;
    }
    writeRecord("jvmpath", LaunchSettings::java_jvmpath);
    JvmEntryPoints entryPoints = {};
    if (loadJvmLibrary(LaunchSettings::java_jvmpath, g_workingDirectory, entryPoints) != stepOk) {
        writeRecord("library", "not loaded");
        return 0;
    }
    writeRecord("library", "loaded");
    std::fflush(stdout);
    // createJvm splits the option text in place.
    std::memcpy(g_optionText, LaunchSettings::java_options, sizeof g_optionText);
    g_realCreate = entryPoints.createJavaVm;
    entryPoints.createJavaVm = recordingCreate;
    g_createResult = 0;
    StepStatus created = createJvm(entryPoints);
    char result[16];
    std::snprintf(result, sizeof result, "%ld", static_cast<long>(g_createResult));
    // More words than records: refused before the VM was asked.
    writeRecord(created != stepOk && g_createResult == 0 ? "refused" : "created", result);
    if (created != stepOk)
        return 0;
    std::memcpy(g_className, LaunchSettings::java_mainclass, sizeof g_className);
    slashClassName(g_className);
    writeRecord("findclass", g_className);
    lookUpMainClass(g_jniEnv, g_className);
    recordUnknownFlags(g_jniEnv, g_optionText);
    writeRecord("done", "yes");
    return 0;
}
