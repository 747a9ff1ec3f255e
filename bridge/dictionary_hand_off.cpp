#include "dictionary_hand_off.h"

#include "command_line.h"

#include <cstring>

int handWordToWindow(HWND window, const char* word, DWORD length)
{
    COPYDATASTRUCT record;
    record.dwData = 0;
    record.cbData = length;
    record.lpData = const_cast<char*>(word);
    // The window's answer means nothing to us; only the raise is reported.
    SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    return BringWindowToTop(window);
}

int startDictionary(const char* program, const char* word, size_t textCapacity)
{
    char command[kCommandBufferCapacity];
    std::memset(command, 0, sizeof command);
    if (!formatStartCommand(command, sizeof command, program, word, textCapacity))
        return 0;
    return static_cast<int>(WinExec(command, SW_SHOW));
}
