// The launcher's failure messages: each is printed on standard output, as
// always, handed to the debugger channel, and kept, with what it concerns,
// for a windowed build that shows it once the launch is over.
#pragma once

#include <cstddef>

#include "status.h"

// The longest message with the longest value it names, and its NUL.
constexpr std::size_t failureTextCapacity = 1024 + 64;

struct LaunchFailure {
    int status;                // launchOk while nothing failed
    char text[failureTextCapacity];  // the line as printed, line feed included
    const char* subjectLabel;  // what the subject is, or null when the line names it
    const char* subject;       // the file or class concerned
    const char* format;        // the line's format, or null for a kept line
    const char* value;         // what the format's %s names, or null
};

// Prints format with value (null for a format without %s), hands the same
// line to the debugger channel, records it and returns status.
int reportFailure(LaunchStatus status, const char* format, const char* value,
                  const char* subjectLabel = nullptr, const char* subject = nullptr);

// Records text (a line already printed) as the failure the launch ended
// with, status being a fault's code; prints nothing.
void keepFailure(int status, const char* text);

// The failure the launch ended with; status launchOk when none.
const LaunchFailure& launchFailure();
