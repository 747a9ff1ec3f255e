// The few file facts the check asks the platform for. One implementation
// file per platform; nothing here changes a file.
#pragma once

#include <cstddef>

enum class PathKind { missing, folder, file };

// What lies at path, followed through links as opening it would.
PathKind probePath(const char* path);

// The program at `given` under the full path the platform reports to the
// program itself once it runs (Linux: links resolved; Windows: the full
// path name). False when it cannot be told or does not fit.
bool programPath(const char* given, char* out, std::size_t capacity);

// The launcher's full path, from the check's argument, in the bytes the
// launcher reports for itself once it runs. On Windows the argument is read
// as wide text, so a path outside the ANSI code page still names the file,
// and the bytes are those the launcher takes (its short form when the long
// one loses characters); argumentIndex is given's place among the check's
// arguments. False when there is no file or it does not fit.
bool launcherPath(const char* given, int argumentIndex, char* out, std::size_t capacity);

// False when the launcher cannot name its own file in the ANSI code page:
// it then looks for its folder under a name that does not exist. A launcher
// whose manifest chooses UTF-8 always names itself.
bool launcherNamesItself();

// The launcher's full path in its own bytes when they are not the ones the
// check reads its files by (a manifest's UTF-8 code page and a path beyond
// ASCII); null otherwise.
const char* launcherOwnForm();

// Whether the launcher hands the VM its paths in the ANSI code page, the
// machine's (Windows, no UTF-8 manifest); false on Linux, where paths are
// bytes that pass as they are.
bool launcherPathsInAnsi();

// Whether the check itself can name the launcher's folder in its own ANSI
// code page (the long form or the short one), and so read what lies there.
bool launcherFolderReadable();

// Says how the launcher names itself when its path lies outside the ANSI
// code page: the long form as that code page renders it, and the short form
// the launcher takes instead, or why there is none and what to do. Nothing
// for any other path.
void reportLauncherPathForm();

// Why a file cannot be opened, in a user's words: "no such file", "a folder,
// not a file" or "the file cannot be read".
inline const char* unopenedReason(const char* path)
{
    switch (probePath(path)) {
    case PathKind::missing:
        return "no such file";
    case PathKind::folder:
        return "a folder, not a file";
    case PathKind::file:
        break;
    }
    return "the file cannot be read";
}

// The first of the check's arguments [first, first + count) whose letters
// the launcher's code page cannot hold (the ANSI one; none is lost under
// the UTF-8 of its manifest): its index, with the form the launcher then
// receives in lossy. -1 when none is; always on Linux, where bytes pass as
// they are.
int argumentLosingLetters(int first, int count, char* lossy, std::size_t capacity);

// The separator of class path entries on this platform: ';' or ':'.
char classPathSeparator();

// A path of the check's own bytes (the ANSI code page on Windows) in the
// report's text, UTF-8, the text the version block's values are printed
// in. False when it does not convert or fit; the caller then shows bytes.
bool pathReportText(const char* path, char* out, std::size_t capacity);
