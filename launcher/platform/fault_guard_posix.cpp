// Linux: the VM takes its signals itself (HotSpot's handlers write its
// error report and chain to any others), and a process a signal ends shows
// that signal to its shell, so the launcher adds no handler.
#include "fault_guard.h"

void guardFaults(void (*)())
{
}

void renewFaultGuard()
{
}
