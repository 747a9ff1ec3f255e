// A disassembler library by the name HotSpot loads for -XX:+PrintAssembly:
// it only says that it was loaded, which is code that is not the runtime's.
#include <cstdio>

namespace {

__attribute__((constructor)) void announce()
{
    std::puts("disassembler library ran");
    std::fflush(stdout);
}

}  // namespace
