// The two ways a word reaches the dictionary program.
#pragma once

#include <windows.h>

// Sends the word's length bytes to window in WM_COPYDATA, waits until it is
// handled, then raises the window. Yields BringWindowToTop's value.
int handWordToWindow(HWND window, const char* word, DWORD length);

// Starts "<program> <word>" shown, the program quoted when it holds a blank
// or a tab (formatStartCommand). Yields WinExec's value, or 0 without
// starting anything when the line does not fit the command buffer.
int startDictionary(const char* program, const char* word, size_t textCapacity);
