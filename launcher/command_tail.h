// Linux windowed build: the platform hands over an argument vector only, so
// the command-line tail is rebuilt from it the way a Windows tail would read.
#pragma once

#include <cstddef>

// Joins argv[1] .. argv[argc - 1] with one blank each, wrapping in double
// quotes an argument that is empty or holds a blank or tab. False, with out
// empty, when the tail would not fit in capacity - 1 bytes.
bool buildCommandTail(int argc, char** argv, char* out, std::size_t capacity);
