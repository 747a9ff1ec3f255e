// Text-mode reading of the configuration file, done by the launcher itself so
// that every platform delivers the same bytes: CR LF becomes LF (also across
// reads), a lone CR stays, Ctrl-Z ends the file, nothing else changes.
#pragma once

#include <cstddef>
#include <cstdio>

// Translates raw file bytes into out, at most room bytes. carriageReturnPending
// carries a CR whose next byte has not been seen yet across calls; ended turns
// true at Ctrl-Z, after which nothing more is delivered. Returns the number of
// bytes written to out. Pure apart from its two flags.
std::size_t translateTextMode(const unsigned char* raw, std::size_t rawLength, char* out,
                              std::size_t room, bool& carriageReturnPending, bool& ended);

// Reads the whole file through the translation into area until it is full,
// the file ends, or a read fails (which counts as the end). Returns the
// number of bytes delivered.
std::size_t readTextMode(std::FILE* file, char* area, std::size_t capacity);
