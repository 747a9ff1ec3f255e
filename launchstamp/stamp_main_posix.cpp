// The tool's entry on Linux: the arguments are already the bytes given.
#include "stamp_run.h"

int main(int argc, char** argv)
{
    return runStamp(argc, argv);
}
