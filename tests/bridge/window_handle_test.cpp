// Four mapping bytes become a window handle the way the platform widens a
// handle: with sign extension, so that a handle a 32-bit dictionary wrote
// names the same window in a 64-bit bridge.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "dictionary_window.h"

namespace {

struct Widening {
    std::uint32_t stored;
    std::uint64_t expected64;  // the handle's bits in a 64-bit process
};

const Widening kWidenings[] = {
    {0x00000000u, 0x0000000000000000u},
    {0x00010a2cu, 0x0000000000010a2cu},
    {0x7fffffffu, 0x000000007fffffffu},
    // The top bit set: the upper half fills with ones, not zeros.
    {0x80001234u, 0xffffffff80001234u},
    {0xfffffffeu, 0xfffffffffffffffeu},
};

TEST(WindowFromHandleValue, WidensAsThePlatformDoes)
{
    for (const Widening& row : kWidenings) {
        HWND window = windowFromHandleValue(row.stored);
        const std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
        if (sizeof(HWND) == 8)
            EXPECT_EQ(bits, row.expected64) << std::hex << row.stored;
        else
            EXPECT_EQ(bits, row.stored) << std::hex << row.stored;
        EXPECT_EQ(window, LongToHandle(static_cast<LONG>(row.stored))) << std::hex << row.stored;
        // And back: the four bytes a dictionary of either width would write.
        EXPECT_EQ(static_cast<std::uint32_t>(HandleToLong(window)), row.stored);
    }
}

}  // namespace
