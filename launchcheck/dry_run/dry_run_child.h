// The dry run's child: the launcher's own sequence (runLaunchSequence),
// from its path to the created VM, with the options that would run the
// application's code or write a file left out (left_out_options.h), then
// the main class looked up without running it. Everything it learns goes
// out as records (dry_run_records.h).
#pragma once

#include "launch_sequence.h"

// programPath: the launcher's full path; arguments[1, count) its own
// command-line arguments (arguments[0] is not one), appended as the
// windowed or the console build appends them, or the windowed build's
// command tail exactly when tail is not null. Returns 0 when it got as far
// as its build lets it; the VM may end the process before.
// loaderMissing: hand -Djava.system.class.loader= to the VM, whose class a
// first child did not find (nothing of that name can run).
// jvmciAlone: hand the VM the JVMCI flags, with no class, module or boot
// path of the application's, so that only the runtime's own JVMCI runs.
int runDryRunChild(const char* programPath, bool windowed, int count, char** arguments,
                   const char* tail, bool loaderMissing, bool bootPathRefused, bool jvmciAlone);

// The launcher's own sequence as the launcher runs it: from its path, with
// its folder as the working directory and searched first; hooks.modulePath
// is filled in. The arguments as runDryRunChild takes them.
int runAsTheLauncher(const char* programPath, bool windowed, int count, char** arguments,
                     const char* tail, LaunchHooks hooks);
