#include "ansi_path_win32.h"

#include <windows.h>

namespace {

wchar_t g_shortPath[widePathCapacity];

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

AnsiPathForm chooseAnsiPath(const wchar_t* wide, char* out, std::size_t capacity)
{
    static char exact[widePathCapacity * 2];
    if (ansiWithoutLoss(wide, exact, sizeof exact))
        return AnsiPathForm::longForm;
    DWORD length = GetShortPathNameW(wide, g_shortPath, widePathCapacity);
    if (length == 0 || length >= widePathCapacity)
        return AnsiPathForm::noShortForm;
    // A volume without short names hands the long form back.
    if (lstrcmpW(g_shortPath, wide) == 0)
        return AnsiPathForm::noShortForm;
    if (!ansiWithoutLoss(g_shortPath, exact, sizeof exact))
        return AnsiPathForm::shortFormLossy;
    std::size_t bytes = lstrlenA(exact);
    if (bytes >= capacity)
        return AnsiPathForm::shortFormTooLong;
    CopyMemory(out, exact, bytes + 1);
    return AnsiPathForm::shortForm;
}
