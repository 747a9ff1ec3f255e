// The launch sequence: module path, launch files, configuration, arguments,
// VM library, VM, main class, its uncaught exception, shutdown. The first
// failing step prints its one message and ends the launch with its status;
// nothing is retried. An exception that ends main still lets the VM shut
// down first, so its message comes last.
#include "launch_sequence.h"

#include <cstring>

#include "failure_report.h"
#include "fault_guard.h"
#include "file_locations.h"
#include "launch_config.h"
#include "launch_settings.h"
#include "messages.h"
#include "platform/platform.h"
#include "uncaught_exception.h"

namespace {

// The launcher's folder, which a relative VM library path is taken against.
char g_launcherFolder[pathBufferCapacity];

const LaunchHooks g_noHooks = {};

char g_mainClassAsWritten[LaunchSettings::mainClassCapacity];

int report(const LaunchHooks& hooks, LaunchStatus status, const char* message, const char* value,
           const char* subjectLabel = nullptr, const char* subject = nullptr)
{
    if (hooks.failed != nullptr)
        return hooks.failed(status, message, value);
    return reportFailure(status, message, value, subjectLabel, subject);
}

// Step 1: the path comes through a buffer of 511 bytes, a given one too.
void takeModulePath(const LaunchHooks& hooks, char (&modulePath)[modulePathCapacity])
{
    if (hooks.modulePath == nullptr) {
        getModulePath(modulePath, sizeof modulePath);
        return;
    }
    std::size_t length = strnlen(hooks.modulePath, sizeof modulePath - 1);
    std::memcpy(modulePath, hooks.modulePath, length);
    modulePath[length] = '\0';
}

}  // namespace

int runLaunchSequence(const LaunchArguments& arguments, const LaunchHooks* given)
{
    const LaunchHooks& hooks = given != nullptr ? *given : g_noHooks;
    char modulePath[modulePathCapacity] = {};
    takeModulePath(hooks, modulePath);
    deriveWorkingDirectory(modulePath, g_launcherFolder);
    locateLaunchFiles(modulePath);
    if (loadJvmArguments() != stepOk) {
        if (configurationSavedAsUtf16())
            return report(hooks, launchNoArguments, msg::cannotLoadArguments, g_pathBuffer,
                          msg::configurationLabel, msg::savedAsUtf16);
        return report(hooks, launchNoArguments, msg::cannotLoadArguments, g_pathBuffer);
    }
    // Options too long to take whole count as an unusable configuration.
    if (appendLaunchArguments(arguments) != stepOk)
        return report(hooks, launchNoArguments, msg::cannotLoadArguments, g_pathBuffer);
    JvmEntryPoints entryPoints;
    if (loadJvmLibrary(LaunchSettings::java_jvmpath, g_launcherFolder, entryPoints) != stepOk)
        return report(hooks, launchNoLibrary, msg::cannotLoadLibrary, LaunchSettings::java_jvmpath);
    if (hooks.libraryLoaded != nullptr)
        hooks.libraryLoaded(entryPoints);
    if (createJvm(entryPoints) != stepOk)
        return report(hooks, launchNoJvm, msg::cannotCreateJvm, nullptr, "VM library",
                      LaunchSettings::java_jvmpath);
    // The VM may have put a fault filter of its own in the guard's place.
    renewFaultGuard();
    if (hooks.vmCreated != nullptr)
        return hooks.vmCreated();
    // The class as configured, dots and all: the call slashes the setting.
    std::memcpy(g_mainClassAsWritten, LaunchSettings::java_mainclass, sizeof g_mainClassAsWritten);
    if (callMainClass() != stepOk)
        return report(hooks, launchNoMainClass, msg::callMainFailed, nullptr, "Main class",
                      g_mainClassAsWritten);
    // Handed over before the shutdown, which waits for the other threads.
    StepStatus mainEnded = handOverUncaughtException(g_jniEnv);
    destroyJvm();
    if (mainEnded != stepOk)
        return report(hooks, launchMainThrew, msg::mainThrew, nullptr, "Main class",
                      g_mainClassAsWritten);
    return launchOk;
}
