// The windowed build's command-line tail: found in the process command line
// on Windows, rebuilt from the argument vector on Linux, which hands over
// nothing else.
#pragma once

#include <cstddef>

// The command line past the program name and the bytes 1 to 32 after it.
// The name ends at the first byte of value 32 or less outside double
// quotes, each quote switching; a byte for which isLeadByte holds takes the
// next byte with it. Bytes are compared as unsigned values, so a name such
// as B\xFCro does not end inside. Pure.
const char* findCommandTail(const char* commandLine, bool (*isLeadByte)(unsigned char));

// Joins argv[1] .. argv[argc - 1] with one blank each, wrapping in double
// quotes an argument that is empty or holds a blank or tab. False, with out
// empty, when the tail would not fit in capacity - 1 bytes.
bool buildCommandTail(int argc, char** argv, char* out, std::size_t capacity);
