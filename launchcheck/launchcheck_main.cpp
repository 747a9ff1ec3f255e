// launchcheck: says what a launcher would do when started from its folder,
// and where it would stop, without starting a VM or changing a file. Every
// rule of the launch comes from the launcher's own code (launcher_core);
// this file only puts the parts in the launcher's order. The exit status is
// the status predicted for the launcher.
#include <cstdio>
#include <cstring>

#include "check_state.h"
#include "config_check.h"
#include "file_locations.h"
#include "image_check.h"
#include "launch_settings.h"
#include "messages.h"
#include "platform/check_files.h"
#include "platform/platform.h"
#include "report.h"
#include "status.h"
#include "vm_options.h"

namespace {

void reportUnknowns(const CheckLimits& limits)
{
    reportHeading("Not known before the VM runs");
    reportNote("whether the VM accepts every option (it ends the launch with status 3 if not);");
    reportNote("whether the main class and its static main(String[]) exist (status 4 if not);");
    reportLoaderLimits();
    reportCheckLimits(limits);
    reportNote("the launcher's own command-line arguments: the check assumes none.");
}

// The launcher learns its own path through a buffer of 511 bytes. True when
// path is longer and so cut.
bool takeModulePath(const char* path, char (&module)[modulePathCapacity])
{
    std::size_t length = strnlen(path, sizeof module - 1);
    std::memcpy(module, path, length);
    module[length] = '\0';
    return path[length] != '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    static CheckState state;
    if (argc != 2 || argv[1][0] == '\0') {
        std::printf("usage: launchcheck PATH-OF-LAUNCHER\n");
        return reportNoPrediction("no launcher given");
    }
    if (!launcherPath(argv[1], state.programPath, sizeof state.programPath)) {
        reportHeading("Launcher");
        reportValue("file", argv[1]);
        reportFact("problem", unopenedReason(argv[1]));
        return reportNoPrediction("no launcher at this path");
    }
    if (!launcherNamesItself()) {
        // No name opens its file; what the launcher then does is seen below.
        reportHeading("Launcher");
        reportValue("file", state.programPath);
    } else if (!launcherFolderReadable()) {
        // The launcher names itself in UTF-8; the check's own calls cannot follow.
        reportHeading("Launcher");
        reportValue("file", state.programPath);
        reportLauncherPathForm();
        return reportNoPrediction("this check cannot name the launcher's folder in its code page");
    } else if (!checkLauncherFile(state.programPath, state.launcher)) {
        return reportNoPrediction("no launcher program at this path");
    }
    reportLauncherPathForm();

    char modulePath[modulePathCapacity] = {};
    if (takeModulePath(state.programPath, modulePath))
        reportNote("(the path is longer than the 511 bytes the launcher takes: it is cut)");
    deriveWorkingDirectory(modulePath, state.workingDirectory);
    reportValue("working directory", state.workingDirectory);
    deriveConfigPath(modulePath, g_pathBuffer);
    reportValue("configuration path", g_pathBuffer);
    // The launcher's own line names the file in the launcher's own bytes.
    const char* ownForm = launcherOwnForm();
    if (ownForm != nullptr) {
        takeModulePath(ownForm, modulePath);
        deriveConfigPath(modulePath, state.ownConfigPath);
    } else {
        std::memcpy(state.ownConfigPath, g_pathBuffer, sizeof state.ownConfigPath);
    }

    const ConfigFacts& config = state.config;
    int status = checkConfiguration(state.config);

    // Relative library paths resolve from here, as in the launcher.
    changeDirectory(state.workingDirectory);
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
    if (status == launchOk && !libraryLoads)
        status = launchNoLibrary;
    if (status == launchOk && config.optionWords > maxVmOptions)
        status = launchNoJvm;

    reportUnknowns(state.limits);
    switch (status) {
    case launchNoArguments:
        return reportStatus(status, msg::cannotLoadArguments, state.ownConfigPath);
    case launchNoLibrary:
        return reportStatus(status, msg::cannotLoadLibrary, config.jvmPath);
    case launchNoJvm:
        return reportStatus(status, msg::cannotCreateJvm, "");
    default:
        return reportStatus(launchOk, "", "");
    }
}
