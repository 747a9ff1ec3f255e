// The class path as the VM follows it: its entries, and the jars each jar's
// manifest Class-Path names (from that jar's folder; HotSpot and the
// Windows test VM both follow them). A jar so named that does not exist is
// a warning. When any jar is missing, the main class's own file is read and
// each class it names outside the runtime's packages looked for: the first
// that no entry holds is where main will end with NoClassDefFoundError.
#pragma once

#include <cstddef>

struct ClassPathVerdict {
    bool mainFails;  // main names a class no entry holds, and a jar is missing
    char why[1024];
};

// classPath: the class path the VM took, entries separated by separator,
// seen from the working directory (the current one); mainClass as
// java_mainclass gives it.
void reviewClassPath(const char* classPath, char separator, const char* mainClass,
                     ClassPathVerdict& verdict);
