// The launchers' stack reserve, the stack main runs on: one rule for the
// build's STACK_SIZE (cmake/check_identity.cmake runs stack_size_main.cpp)
// and launchstamp's --stack-size, and the most a 32-bit launcher can have,
// which launchcheck warns about in a program stamped otherwise.
#pragma once

#include <cstdint>

// The most Wine's 32-bit loader gives the first thread (measured under
// Wine 8: a launcher stamped 1016m prints its first line, one stamped 1017m
// hangs before it): a 32-bit process has 2 GiB of address space, and the
// reserve must be one free stretch of it beside the program and its DLLs.
constexpr std::uint64_t stackReserveMost32 = 1016ull << 20;

enum class StackSizeFault {
    none,
    notASize,     // not digits then k or m, or outside 64k to 1024m
    past32Bits,   // more than a 32-bit launcher can have
};

// text: digits, then k or m (either case), from 64k to 1024m; for a launcher
// of 32 bits (bits == 32) at most stackReserveMost32. bytes receives the size.
StackSizeFault parseStackSize(const char* text, int bits, std::uint32_t& bytes);

// The end of the refusal line, after the option's or variable's name.
const char* stackSizeFaultText(StackSizeFault fault);
