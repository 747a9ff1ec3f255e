// Windows files through the wide calls: a UTF-8 path becomes UTF-16 first,
// so that folders of any letters work whatever the ANSI code page.
#include "stamp_files.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr int widePathCapacity = 32768;
wchar_t g_first[widePathCapacity];
wchar_t g_second[widePathCapacity];

bool wide(const char* path, wchar_t* out)
{
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out, widePathCapacity) > 0;
}

void systemReason(DWORD error, char* why, std::size_t capacity)
{
    char text[256];
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                       text, sizeof text, nullptr) == 0)
        std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(error));
    // One line: the system's text ends in CR LF.
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '\r' || *c == '\n')
            *c = '\0';
    }
    std::snprintf(why, capacity, "%s", text);
}

}  // namespace

FileRead readWholeFile(const char* path, std::uint8_t* buffer, std::size_t capacity,
                       std::size_t& size)
{
    size = 0;
    if (!wide(path, g_first))
        return FileRead::missing;
    const DWORD attributes = GetFileAttributesW(g_first);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                       error == ERROR_INVALID_NAME
                   ? FileRead::missing
                   : FileRead::unreadable;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileRead::folder;
    HANDLE file = CreateFileW(g_first, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FileRead::unreadable;
    FileRead result = FileRead::ok;
    for (;;) {
        const std::size_t room = capacity - size;
        const DWORD ask = room > 0x10000000 ? 0x10000000 : static_cast<DWORD>(room);
        DWORD got = 0;
        if (ask == 0) {
            result = FileRead::tooLarge;
            break;
        }
        if (!ReadFile(file, buffer + size, ask, &got, nullptr)) {
            result = FileRead::unreadable;
            break;
        }
        if (got == 0)
            break;
        size += got;
    }
    CloseHandle(file);
    if (result == FileRead::ok && size == 0)
        result = FileRead::empty;
    return result;
}

bool sameFile(const char* a, const char* b)
{
    if (!wide(a, g_first) || !wide(b, g_second))
        return false;
    BY_HANDLE_FILE_INFORMATION x, y;
    bool same = false;
    HANDLE first = CreateFileW(g_first, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    HANDLE second = CreateFileW(g_second, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (first != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE &&
        GetFileInformationByHandle(first, &x) && GetFileInformationByHandle(second, &y))
        same = x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
               x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
    if (first != INVALID_HANDLE_VALUE)
        CloseHandle(first);
    if (second != INVALID_HANDLE_VALUE)
        CloseHandle(second);
    return same;
}

bool replaceFile(const char* path, const std::uint8_t* data, std::size_t size, char* why,
                 std::size_t whyCapacity)
{
    if (!wide(path, g_first)) {
        std::snprintf(why, whyCapacity, "its path is not UTF-8 of at most %d units", widePathCapacity);
        return false;
    }
    const int length = lstrlenW(g_first);
    static const wchar_t suffix[] = L".launchstamp-tmp";
    const int suffixLength = static_cast<int>(sizeof suffix / sizeof suffix[0]) - 1;
    if (length + suffixLength >= widePathCapacity) {
        std::snprintf(why, whyCapacity, "its path is too long");
        return false;
    }
    for (int i = 0; i < length; ++i)
        g_second[i] = g_first[i];
    for (int i = 0; i <= suffixLength; ++i)
        g_second[length + i] = suffix[i];
    HANDLE file = CreateFileW(g_second, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        systemReason(GetLastError(), why, whyCapacity);
        return false;
    }
    std::size_t written = 0;
    DWORD error = 0;
    while (written < size) {
        const std::size_t left = size - written;
        const DWORD step = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD done = 0;
        if (!WriteFile(file, data + written, step, &done, nullptr) || done == 0) {
            error = GetLastError();
            break;
        }
        written += done;
    }
    if (!CloseHandle(file) && error == 0)
        error = GetLastError();
    if (error == 0 && !MoveFileExW(g_second, g_first, MOVEFILE_REPLACE_EXISTING))
        error = GetLastError();
    if (error != 0) {
        systemReason(error, why, whyCapacity);
        DeleteFileW(g_second);
        return false;
    }
    return true;
}

const char* pathBaseName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':')
            name = c + 1;
    }
    return name;
}
