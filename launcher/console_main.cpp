// conlauncher: the console build. The C runtime has already split the
// command line into argv by the platform's rules.
#include "fault_guard.h"
#include "launch_sequence.h"

int main(int argc, char** argv)
{
    guardFaults(nullptr);
    return runLaunchSequence(consoleArguments(argc, argv), nullptr);
}
