// guilauncher for Linux: only an argument vector arrives, so the tail that a
// Windows start-up would hand over is rebuilt from it.
#include "command_tail.h"
#include "launch_sequence.h"
#include "launch_settings.h"

int main(int argc, char** argv)
{
    // A tail longer than the option text can never be appended whole.
    static char tail[LaunchSettings::optionsCapacity];
    bool built = buildCommandTail(argc, argv, tail, sizeof tail);
    return launchWithCommandLine(built ? tail : nullptr);
}
