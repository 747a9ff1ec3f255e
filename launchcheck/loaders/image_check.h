// The platform's part of the check: the launcher's own file, and the VM
// library as the platform's loader would find and take it. One
// implementation per platform (PE and the Windows loader's search order,
// ELF and the dynamic loader's); both only read files.
#pragma once

// Reads the launcher's file and reports its width and subsystem. False,
// after a line saying why, when it is no program this platform starts.
bool checkLauncherFile(const char* path);

// Resolves the configured VM library path the way the launcher's loader
// call does, with the launcher's folder as the current directory (the
// caller has made it so), reads the file, its imports and its exports, and
// reports them. True when nothing found there stops the load.
bool checkVmLibrary(const char* configuredPath, const char* launcherFolder);

// What this platform's loader does that the check cannot see from files.
void reportLoaderLimits();
