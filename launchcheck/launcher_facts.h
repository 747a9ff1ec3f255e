// What the check takes from the launcher program itself before following
// its steps: the path as the launcher learns it, and its build (width, and
// on Windows whether it is the windowed or the console launcher).
#pragma once

#include <cstddef>

#include "launch_settings.h"

// The launcher learns its own path through a buffer of 511 bytes: copies
// what fits into modulePath. False when the path was cut.
bool takeModulePath(const char* programPath, char (&modulePath)[modulePathCapacity]);

struct LauncherBuild {
    bool known;     // the file is a program image of either kind
    bool windows;   // a PE image, else ELF
    int bits;       // 32 or 64
    bool windowed;  // Windows' windowed subsystem; Linux images carry no mark
    // Windows: the stack reserve the process's first thread, main's, gets.
    unsigned long long stackReserve;
    // The windowed Windows launcher: shows a failed start in a box when its
    // output goes nowhere (stamped off: false).
    bool failureBox;
};

// Reads the program's headers; known is false when they cannot be read.
void readLauncherBuild(const char* programPath, LauncherBuild& build);
