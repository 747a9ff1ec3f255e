// guilauncher for Windows: the windowed build. The start-up code hands over
// the raw command-line tail, which joins the option text unsplit.
#include <windows.h>

#include "launch_sequence.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLineTail, int)
{
    return launchWithCommandLine(commandLineTail);
}
