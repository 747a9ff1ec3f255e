// HotSpot 17 keeps an application class in its archive for the system
// class loader only when the jar's file: URL, as that loader escapes it,
// names a class path entry; an entry whose real path holds a letter the
// escaping changes never does. The archive is then mapped, and holds the
// runtime's classes, but the application's load from their jars, and a
// touched jar goes unnoticed.
#pragma once

#include <cstddef>

constexpr std::size_t escapedLetterCapacity = 64;

// The first entry of classPath (relative to the current directory) whose
// real path holds such a letter: its path in entry, the letter described
// in letter ("a blank", "a letter beyond ASCII", "'#'"); every tells
// whether all the entries that exist are such. False when none is.
bool classPathEntryEscaped(const char* classPath, char* entry, std::size_t entryCapacity,
                           char* letter, std::size_t letterCapacity, bool& every);

// Whether the real path realPath holds such a letter; if so, described in letter.
bool pathEscapedInUrl(const char* realPath, char* letter, std::size_t letterCapacity);
