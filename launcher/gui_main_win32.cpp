// guilauncher for Windows: the windowed build. The tail is taken from the
// process command line here rather than from the C runtime's lpCmdLine,
// whose start-up code compares signed bytes: a program name holding a byte
// of 0x80 or above (C:\Büro\viewer.exe, unquoted) would end early there
// and hand the rest of the name to the VM as an option.
#include <windows.h>

#include "command_tail.h"
#include "failure_notice.h"
#include "fault_guard.h"
#include "launch_sequence.h"
#include "platform/platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A fault's line reaches nobody either: the box shows it.
    guardFaults(showFailureNotice);
    int status = runLaunchSequence(
        windowedArguments(findCommandTail(GetCommandLineA(), isLeadByte)), nullptr);
    // The same status follows once a dialog, where the build shows one, is closed.
    showFailureNotice();
    return status;
}
