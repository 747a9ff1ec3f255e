// Where a launch takes its bearings: the executable's folder becomes the
// current directory, and the configuration file lies beside the executable.
#pragma once

#include "launch_settings.h"

// The folder part of modulePath: cut at its last backslash or slash at
// position 1 or later; the whole path when there is none. Pure.
void deriveWorkingDirectory(const char* modulePath, char (&out)[pathBufferCapacity]);

// modulePath cut at its last full stop (position 1 or later), cut once more
// when an underscore stands two bytes before that full stop (viewer_c.exe
// reads viewer.properties), with ".properties" appended. Pure.
void deriveConfigPath(const char* modulePath, char (&out)[pathBufferCapacity]);

// Changes to the working directory, prints "Current directory: ..." and
// leaves the configuration path in g_pathBuffer. Cannot fail.
void locateLaunchFiles(const char* modulePath);
