// Everything the check learns, in one place, handed from step to step. Each
// step takes what it reads as const and fills its own part, so a step cannot
// run before the one whose facts it needs. The configuration path is the
// exception: it lives in the launcher's own g_pathBuffer, where the
// launcher's reading step (which the check calls) looks for it.
#pragma once

#include "check_limits.h"
#include "config_check.h"
#include "launch_settings.h"
#include "launcher_facts.h"
#ifdef _WIN32
#include "windows_loader_state.h"
#else
#include "linux_loader_state.h"
#endif

constexpr std::size_t programPathCapacity = 4096;

struct CheckState {
    char programPath[programPathCapacity];      // as the platform reports it to the launcher
    char workingDirectory[pathBufferCapacity];  // where the launcher changes to
    char ownConfigPath[pathBufferCapacity];     // the configuration path in the launcher's
                                                // own bytes (UTF-8 by its manifest)
    ConfigFacts config;                         // checkConfiguration
    LauncherImage launcher;                     // checkLauncherFile
    LauncherBuild build;                        // readLauncherBuild
    LoaderState loader;                         // checkVmLibrary
    CheckLimits limits;                         // met by any step; reported last
};
