// stack_size TEXT BITS: the build's judge of STACK_SIZE
// (cmake/check_identity.cmake runs it), so that make dist and launchstamp
// take and refuse the same sizes with the same words. Prints the size in
// bytes and ends with 0, or prints what is wrong (the end of "STACK_SIZE
// ...") and ends with 1; 2 for a command line it cannot take.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "stack_size.h"

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "32") != 0 && std::strcmp(argv[2], "64") != 0)) {
        std::fputs("usage: stack_size TEXT 32|64\n", stderr);
        return 2;
    }
    std::uint32_t bytes = 0;
    const StackSizeFault fault = parseStackSize(argv[1], argv[2][0] == '3' ? 32 : 64, bytes);
    if (fault != StackSizeFault::none) {
        std::fputs(stackSizeFaultText(fault), stdout);
        return 1;
    }
    std::printf("%lu", static_cast<unsigned long>(bytes));
    return 0;
}
