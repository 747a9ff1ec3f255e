// This program started again as a child process, for the dry run: a VM can
// end or hang the process that creates it, so it never runs in the check's
// own. One implementation per platform.
#pragma once

#include <cstddef>

// Receives the child's output (standard output and error together) one line
// at a time, without its line end; a line longer than the buffer arrives in
// pieces.
using LineSink = void (*)(const char* line, std::size_t length);

enum class ChildEnd {
    exited,      // exitStatus holds its status
    crashed,     // ended by a signal or an exception the program did not handle
    timedOut,    // still running after the time limit: ended by the check
    notStarted,  // it could not be started
};

// Runs this program with arguments[0, count) (its own name not among them)
// in the current directory, with no input, and waits at most `seconds`.
ChildEnd runChild(const char* const* arguments, int count, unsigned seconds, LineSink sink,
                  int& exitStatus);
