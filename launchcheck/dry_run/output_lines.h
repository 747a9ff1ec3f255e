// The child's output, cut into lines as it arrives in pieces of any size,
// for both platforms' child process.
#pragma once

#include <cstddef>

#include "child_process.h"

// Forgets any part line of an earlier child.
void startOutputLines();

// Hands every complete line of bytes to sink (without LF, and without a CR
// before it), and keeps the rest for the next call. A line longer than the
// buffer is handed over in pieces.
void takeOutputBytes(const char* bytes, std::size_t count, LineSink sink);

// Hands over the part line left when the output ended, if any.
void finishOutputLines(LineSink sink);
