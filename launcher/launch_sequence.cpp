// The launch sequence: module path, launch files, configuration, arguments,
// VM library, VM, main class, its uncaught exception, shutdown. The first
// failing step prints its one message and ends the launch with its status;
// nothing is retried. An exception that ends main still lets the VM shut
// down first, so its message comes last.
#include "launch_sequence.h"

#include "arguments.h"
#include "failure_report.h"
#include "file_locations.h"
#include "launch_config.h"
#include "launch_settings.h"
#include "messages.h"
#include "platform/platform.h"
#include "status.h"
#include "uncaught_exception.h"
#include "vm_bootstrap.h"

namespace {

// The launcher's folder, which a relative VM library path is taken against.
char g_launcherFolder[pathBufferCapacity];

// Steps 1 to 3: everything before the arguments are appended.
int startLaunch()
{
    char modulePath[modulePathCapacity] = {};
    getModulePath(modulePath, sizeof modulePath);
    deriveWorkingDirectory(modulePath, g_launcherFolder);
    locateLaunchFiles(modulePath);
    if (loadJvmArguments() != stepOk)
        return reportFailure(launchNoArguments, msg::cannotLoadArguments, g_pathBuffer);
    return launchOk;
}

// Steps 4 to 8, given the outcome of appending the arguments.
int completeLaunch(StepStatus appended)
{
    // Options too long to take whole count as an unusable configuration.
    if (appended != stepOk)
        return reportFailure(launchNoArguments, msg::cannotLoadArguments, g_pathBuffer);
    JvmEntryPoints entryPoints;
    if (loadJvmLibrary(LaunchSettings::java_jvmpath, g_launcherFolder, entryPoints) != stepOk)
        return reportFailure(launchNoLibrary, msg::cannotLoadLibrary, LaunchSettings::java_jvmpath);
    if (createJvm(entryPoints) != stepOk)
        return reportFailure(launchNoJvm, msg::cannotCreateJvm, nullptr, "VM library",
                             LaunchSettings::java_jvmpath);
    if (callMainClass() != stepOk)
        return reportFailure(launchNoMainClass, msg::callMainFailed, nullptr, "Main class",
                             LaunchSettings::java_mainclass);
    // Handed over before the shutdown, which waits for the other threads.
    StepStatus mainEnded = handOverUncaughtException(g_jniEnv);
    destroyJvm();
    if (mainEnded != stepOk)
        return reportFailure(launchMainThrew, msg::mainThrew, nullptr, "Main class",
                             LaunchSettings::java_mainclass);
    return launchOk;
}

}  // namespace

int launchWithCommandLine(const char* tail)
{
    int status = startLaunch();
    if (status != launchOk)
        return status;
    return completeLaunch(appendCommandLine(tail));
}

int launchWithArguments(int argc, char** argv)
{
    int status = startLaunch();
    if (status != launchOk)
        return status;
    return completeLaunch(appendArguments(argc, argv));
}
