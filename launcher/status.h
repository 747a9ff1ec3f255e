// Step results and process exit statuses.
//
// Every step reports one byte to the launch sequence, which only tells zero
// from non-zero and maps the first failure to the exit status of that step.
#pragma once

using StepStatus = unsigned char;

constexpr StepStatus stepOk = 0;
constexpr StepStatus stepFailed = 250;
// The configuration file could not be opened at all.
constexpr StepStatus stepFileNotOpened = 255;

// LaunchStatus: the process exit status.
enum LaunchStatus : int {
    launchOk = 0,
    launchNoArguments = 1,  // configuration missing, incomplete or too long
    launchNoLibrary = 2,    // VM library not loadable or lacking an export
    launchNoJvm = 3,        // the VM refused to be created
    launchNoMainClass = 4,  // main class or its static main not found
    launchMainThrew = 5,    // main ended with an exception; the VM was destroyed
};
