// Discovery of a running dictionary program through the mapping it publishes.
#pragma once

#include <windows.h>

#include <cstdint>

// The window handle that four mapping bytes stand for. A window handle has
// 32 significant bits and widens by sign extension, as the platform's own
// conversions do, so a 64-bit bridge understands a dictionary of either width.
HWND windowFromHandleValue(std::uint32_t value);

// The window handle held in the first four bytes of "Sorvik_ShareName", or 0
// when the mapping is missing, unreadable, holds 0, or its first page is not
// committed and readable. Opens and releases the mapping within the call.
HWND findDictionaryWindow();
