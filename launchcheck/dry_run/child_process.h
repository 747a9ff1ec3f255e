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
    interrupted, // the check was asked to end (Ctrl-C, SIGTERM): the child was ended first
};

// Runs this program with arguments[0, count) (its own name not among them)
// in the current directory, with no input, and waits at most `seconds`.
// Linux: the child leads a process group of its own, which is ended whole
// (SIGKILL) at the time limit or when the check gets SIGINT, SIGTERM or
// SIGHUP meanwhile (interrupted; childStopSignal names it).
// Windows: from a copy in a fresh folder of its own in the temporary
// folder, beside it the launcher's manifest as its file (the loader reads
// that for a program without its own), so that the child runs in the
// launcher's code page and no DLL beside the check is found for it; the
// copy and its folder are removed when the child has ended.
// The child's environment lacks the variables environment_options.h names.
// Its first thread's stack is the one setChildStackReserve gave.
ChildEnd runChild(const char* const* arguments, int count, unsigned seconds, LineSink sink,
                  int& exitStatus);

// The signal that ended the last runChild that ended interrupted.
int childStopSignal();

// Inside the child, first: ends it when the check ends, however the check
// ends (Linux: the parent's death signal).
void endWithTheCheck();

// The stack reserve of the first thread of the children started from now
// on, the launcher's own, since the launcher runs the VM there (Windows:
// stamped into the copy's header; 0 keeps this program's). Nothing on
// Linux, where the child inherits the check's ulimit -s, as a launcher
// started from the same shell does.
void setChildStackReserve(unsigned long long bytes);

// Why the last runChild that ended notStarted could not start it: the
// system's error code (Windows' GetLastError, Linux's errno), 0 when the
// cause was the check's own (a command line too long for its buffer).
unsigned long childStartError();

// Inside the child, before the launcher's steps: has the loader search the
// launcher's folder where it would search the program's own (Windows; the
// child's folder then holds nothing else). Nothing on Linux, which
// searches no program's folder.
void searchLikeTheLauncher(const char* launcherFolder);

// Inside the child: the launcher's path as the launcher names itself, from
// the form the check gives (Windows: in the UTF-8 code page of its manifest
// the launcher names itself by its long form). Cut to capacity - 1 bytes.
void launcherOwnPath(const char* given, char* out, std::size_t capacity);

// The check's own value of an environment variable, cut to capacity - 1
// bytes; false when it is not set.
bool environmentValue(const char* name, char* out, std::size_t capacity);
