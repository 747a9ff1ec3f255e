// The platform's part of the check: the launcher's own file, and the VM
// library as the platform's loader would find and take it. One
// implementation per platform (PE and the Windows loader's search order,
// ELF and the dynamic loader's); both only read files.
#pragma once

struct CheckLimits;
struct LauncherImage;
struct LoaderState;

// Reads the launcher's file and reports its width and subsystem, leaving
// what the loader takes from it in launcher. False, after a line saying
// why, when it is no program this platform starts.
bool checkLauncherFile(const char* path, LauncherImage& launcher);

// Resolves the configured VM library path the way the launcher's loader
// call does, with the launcher's folder as the current directory (the
// caller has made it so), reads the file, its imports and its exports, and
// reports them; loader is its working state, limits receives the check's
// own limits met. True when nothing found there stops the load.
bool checkVmLibrary(const LauncherImage& launcher, const char* configuredPath,
                    const char* launcherFolder, LoaderState& loader, CheckLimits& limits);

// What this platform's loader does that the check cannot see from files.
void reportLoaderLimits();
