// guilauncher for Linux: only an argument vector arrives, so the tail that a
// Windows start-up would hand over is rebuilt from it.
#include "launch_sequence.h"

int main(int argc, char** argv)
{
    return runLaunchSequence(windowedArgumentsFromVector(argc, argv), nullptr);
}
