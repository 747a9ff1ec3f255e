#include "ansi_path_win32.h"

#include <windows.h>

#include "path_separator.h"

namespace {

wchar_t g_folder[widePathCapacity];
wchar_t g_shortFolder[widePathCapacity];
char g_bytes[widePathCapacity * 2];
char g_nameBytes[widePathCapacity * 2];

// Where the file name starts: past the last separator; 0 when there is none.
std::size_t fileNameStart(const wchar_t* path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; path[i] != L'\0'; ++i) {
        if (path[i] == L'\\' || path[i] == L'/')
            start = i + 1;
    }
    return start;
}

}  // namespace

bool ansiWithoutLoss(const wchar_t* wide, char* out, std::size_t capacity)
{
    out[0] = '\0';
    BOOL lost = FALSE;
    // Without the flag a best-fit stand-in (L for Ł) would pass as exact.
    int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out,
                                      static_cast<int>(capacity), nullptr, &lost);
    if (written <= 0 || lost) {
        out[0] = '\0';
        return false;
    }
    return true;
}

void ansiMarkingLoss(const wchar_t* wide, char* out, std::size_t capacity)
{
    out[0] = '\0';
    // UTF-8 holds every character and takes neither the flag nor a default.
    const bool utf8 = GetACP() == CP_UTF8;
    int written = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, -1, g_bytes,
                                      sizeof g_bytes, utf8 ? nullptr : "?", nullptr);
    if (written <= 0)
        return;
    std::size_t length = lstrlenA(g_bytes);
    if (length >= capacity) {
        length = capacity - 1;
        if (length > 0 && isTrailByte(g_bytes, length))
            --length;
    }
    CopyMemory(out, g_bytes, length);
    out[length] = '\0';
}

AnsiPathForm chooseAnsiPath(const wchar_t* wide, char* out, std::size_t capacity)
{
    if (ansiWithoutLoss(wide, g_bytes, sizeof g_bytes))
        return AnsiPathForm::longForm;
    // Only the folders are shortened: the configuration file is named after
    // the program's own name, which must stay as the user gave it.
    std::size_t nameStart = fileNameStart(wide);
    if (nameStart == 0 || !ansiWithoutLoss(wide + nameStart, g_nameBytes, sizeof g_nameBytes))
        return AnsiPathForm::fileNameLossy;
    CopyMemory(g_folder, wide, (nameStart - 1) * sizeof(wchar_t));
    g_folder[nameStart - 1] = L'\0';
    DWORD length = GetShortPathNameW(g_folder, g_shortFolder, widePathCapacity);
    if (length == 0 || length >= widePathCapacity)
        return AnsiPathForm::noShortForm;
    // A volume without short names hands the long form back.
    if (lstrcmpW(g_shortFolder, g_folder) == 0)
        return AnsiPathForm::noShortForm;
    if (!ansiWithoutLoss(g_shortFolder, g_bytes, sizeof g_bytes))
        return AnsiPathForm::shortFormLossy;
    std::size_t folderBytes = lstrlenA(g_bytes);
    std::size_t nameBytes = lstrlenA(g_nameBytes);
    if (folderBytes + 1 + nameBytes >= capacity)
        return AnsiPathForm::shortFormTooLong;
    CopyMemory(out, g_bytes, folderBytes);
    out[folderBytes] = static_cast<char>(wide[nameStart - 1]);
    CopyMemory(out + folderBytes + 1, g_nameBytes, nameBytes + 1);
    return AnsiPathForm::shortForm;
}
