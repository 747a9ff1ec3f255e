// Stand-in for the dictionary program, as the bridge expects it to behave.
//
// It opens a window, publishes "Sorvik_ShareName" with that window's handle
// in its first four bytes (filler after them), and appends one line per event
// to the log named by SORVIK_STANDIN_LOG (else "<exe>.log"):
//   start <pid> <window> <published> <command line in hex>
//         <WinMain's command-line argument in hex> <own image path in hex>
//   copydata <pid> <dwData> <cbData> <bytes in hex>
// "/publish:VALUE" anywhere on its command line changes what it publishes:
// "none" (no mapping), "dead" (a destroyed window's handle) or a hex value.
// It quits on WM_CLOSE, or by itself after a while so none is left behind.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kShareName[] = "Sorvik_ShareName";
constexpr DWORD kMappingSize = 64;
constexpr UINT kLifetimeMs = 30000;

std::string g_logPath;

std::string hexBytes(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text.empty() ? "-" : text;
}

std::string hexValue(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lx", value);
    return text;
}

void logLine(const std::string& line)
{
    HANDLE file = CreateFileA(g_logPath.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const COPYDATASTRUCT* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        logLine("copydata " + std::to_string(GetCurrentProcessId()) + " " +
                hexValue(static_cast<unsigned long>(record->dwData)) + " " +
                std::to_string(record->cbData) + " " + hexBytes(record->lpData, record->cbData));
        return TRUE;
    }
    // Quits without DestroyWindow, which costs Wine two seconds for a shown
    // window; the window goes with the process.
    case WM_TIMER:
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND makeWindow(HINSTANCE instance, const char* title)
{
    return CreateWindowExA(0, "SorvikStandin", title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                           nullptr, nullptr, instance, nullptr);
}

std::string publishMode(const char* commandLine)
{
    const char* option = std::strstr(commandLine, "/publish:");
    if (option == nullptr)
        return "window";
    option += std::strlen("/publish:");
    return std::string(option, std::strcspn(option, " \t"));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    const char* commandLine = GetCommandLineA();
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    char value[MAX_PATH];
    DWORD got = GetEnvironmentVariableA("SORVIK_STANDIN_LOG", value, sizeof value);
    if (got > 0 && got < sizeof value) {
        g_logPath = value;
    } else {
        g_logPath = std::string(self) + ".log";
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "SorvikStandin";
    RegisterClassA(&windowClass);
    HWND window = makeWindow(instance, "Sorvik stand-in");
    if (window == nullptr)
        return 2;
    ShowWindow(window, SW_SHOW);

    const std::string mode = publishMode(commandLine);
    HANDLE mapping = nullptr;
    void* view = nullptr;
    std::string published = "none";
    if (mode != "none") {
        unsigned long handleValue = static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window));
        if (mode == "dead") {
            HWND gone = makeWindow(instance, "gone");
            handleValue = static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(gone));
            DestroyWindow(gone);
        } else if (mode != "window") {
            handleValue = std::strtoul(mode.c_str(), nullptr, 16);
        }
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     kMappingSize, kShareName);
        if (mapping == nullptr)
            return 3;
        view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
        if (view == nullptr)
            return 4;
        // Filler after the handle: the bridge must read only the first four bytes.
        std::memset(view, 0xA5, kMappingSize);
        std::uint32_t handle32 = static_cast<std::uint32_t>(handleValue);
        std::memcpy(view, &handle32, sizeof handle32);
        published = hexValue(handleValue);
    }

    SetTimer(window, 1, kLifetimeMs, nullptr);
    logLine("start " + std::to_string(GetCurrentProcessId()) + " " +
            hexValue(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window))) + " " +
            published + " " + hexBytes(commandLine, std::strlen(commandLine)) + " " +
            hexBytes(arguments, std::strlen(arguments)) + " " + hexBytes(self, std::strlen(self)));

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (view != nullptr)
        UnmapViewOfFile(view);
    if (mapping != nullptr)
        CloseHandle(mapping);
    return 0;
}
