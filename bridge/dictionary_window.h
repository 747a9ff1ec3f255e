// Discovery of a running dictionary program through the mapping it publishes.
#pragma once

#include <windows.h>

// The window handle held in the first four bytes of "Sorvik_ShareName", or 0
// when the mapping is missing, unreadable or holds 0. Opens and releases the
// mapping within the call.
HWND findDictionaryWindow();
