// launchcheck --make-archive: makes the application's class-data archive
// the way the launcher runs it. A training start (dry_run/archive_training.h)
// runs the launcher's own steps from its folder, main included, with the
// VM library, options and class path of its configuration; the VM writes
// the archive to a temporary file as it ends, which then takes the place
// of the archive the options name, in one step, only when the start ended
// normally: the named archive is never a half-written one.
#pragma once

#include "command_line.h"

// The training start's time limit: an application used by hand meanwhile.
constexpr unsigned trainingSeconds = 3600;

// Prints the application's own output, then one line: what was made, or
// why nothing was. 0 when the archive was made, 1 when not, 128 + the
// signal's number when the check was asked to end meanwhile (the training
// start is ended first, its temporary file removed).
int makeArchive(const CheckCommand& command);
