// The last word on a fault that nothing in the process handled: the VM's
// own handlers and the C runtime's judge every fault first, and only one
// that all of them leave is reported, as one line on standard output (the
// fault's code and the module it happened in), a notice where the build
// shows one, and the fault's code as the exit status, as the system gives
// it. Windows only; elsewhere the VM handles its own signals and the
// shell sees a signal's end.
#pragma once

// Installs the guard for the rest of the process. notice, when not null,
// runs once the line is printed, on a thread of its own, before the
// process ends.
void guardFaults(void (*notice)());

// Puts the guard back in front when the VM installed a filter of its own
// while it started; the VM's filter still judges every fault first.
// Nothing when guardFaults was never called (the launch check's dry run).
void renewFaultGuard();
