// The stack limit this check's own process runs under, which a Linux
// launcher started from the same shell inherits for its first thread.
#pragma once

enum class StackLimit { bytes, unlimited, unknown };

// Linux: getrlimit(RLIMIT_STACK), ulimit -s in bytes. Windows has no such
// limit: a program's first thread takes the reserve in its own header.
StackLimit shellStackLimit(unsigned long long& bytes);
