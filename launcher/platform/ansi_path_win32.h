// Windows only: a path's bytes in the ANSI code page, which is how the
// launcher names every file. A folder named in characters the code page
// lacks has no such bytes; its 8.3 short form, when the volume keeps one,
// names the same file in characters it holds. Shared by the launcher and
// the launch check, so both take the same form.
#pragma once

#include <cstddef>

// The longest path the wide calls hand over, in characters with the NUL.
constexpr std::size_t widePathCapacity = 32768;

enum class AnsiPathForm {
    longForm,          // the path converts without loss: out is left as it was
    shortForm,         // out holds the folders' short form and the file's own
                       // name, which convert without loss
    fileNameLossy,     // the file's own name loses characters
    noShortForm,       // lossy, and the volume gives no short form
    shortFormLossy,    // lossy, and so is its short form
    shortFormTooLong,  // lossy, and its short form does not fit capacity - 1 bytes
};

// Converts wide to the ANSI code page into out (capacity bytes, always
// NUL-terminated). False, with out empty, when a character does not convert
// exactly (no best-fit stand-in counts) or the bytes do not fit.
bool ansiWithoutLoss(const wchar_t* wide, char* out, std::size_t capacity);

// Converts wide to the ANSI code page into out (capacity bytes, always
// NUL-terminated), writing '?' for each character the code page lacks and
// taking no best-fit stand-in: '?' is in no file's name, while a stand-in
// (P for a full-width P) names another folder, which anyone may have made.
// A text that does not fit is cut at capacity - 1 bytes, never inside a
// double-byte character.
void ansiMarkingLoss(const wchar_t* wide, char* out, std::size_t capacity);

// Decides which form names the file at wide (a full path) in ANSI bytes,
// writing out only for shortForm. The file name is never shortened: the
// configuration file is named after it.
AnsiPathForm chooseAnsiPath(const wchar_t* wide, char* out, std::size_t capacity);
