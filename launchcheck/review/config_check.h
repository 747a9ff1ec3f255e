// The configuration part of the check: the file the launcher reads, each
// key's value against its field, the option words and the main class, all
// through the launcher's own code (launcher_core), never a copy of its rules.
#pragma once

#include <cstddef>

#include "launch_settings.h"

// What the configuration part leaves for the rest of the check.
struct ConfigFacts {
    bool jvmPathKnown;  // java_jvmpath was found and fits its field
    char jvmPath[LaunchSettings::jvmPathCapacity];
    int optionWords;    // words of java_options, also beyond the option records
    bool mainClassIsName;   // java_mainclass was found and is a Java class name
    bool mainClassRefused;  // java_mainclass was found and no VM finds a class of it
    char problem[96];      // the first reason the launcher refuses the file, or empty
};

// Reads the configuration named by g_pathBuffer, prints what it finds and
// returns the launcher's status for this step: 0, or 1 when the launcher's
// own loadJvmArguments refuses the file.
int checkConfiguration(ConfigFacts& facts);
