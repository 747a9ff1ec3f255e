// When the main class is not on the class path: the jars on it whose
// manifests name a Main-Class, each with the line to write, or the jars
// looked in when none does. A stale or guessed java_mainclass is the usual
// cause, and the jar that holds the application already says its name.
// When an entry does hold the class written (its jar's Main-Class, or its
// file below a folder), nothing is to write: the cause is named instead,
// the folder's name where the VM reads it in the ANSI code page.
#pragma once

#include <cstddef>

// classPath: the class path the VM took, entries separated by separator,
// seen from the working directory (the current one), workingDirectory;
// mainClass as java_mainclass gives it. Reports each jar read; appends to
// why (capacity bytes, holding the status's reason) the line to write, the
// cause, or the jars looked in. Nothing when the class path holds no file.
void reportMainClassHint(const char* classPath, char separator, const char* mainClass,
                         const char* workingDirectory, char* why, std::size_t capacity);
