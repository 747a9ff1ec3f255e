// The training start that makes the application's class-data archive: the
// launcher's own sequence, main included, with the -XX:SharedArchiveFile=
// its options name swapped for -XX:ArchiveClassesAtExit= of a temporary
// file, which the VM writes as it ends (in the base:top form the base stays
// named). Refused before the VM is created (a record "training refused")
// when the options name no archive, turn sharing off, or the
// class path holds a folder with files in it, which HotSpot 17 will not
// archive (it ends with status 1 at exit and writes nothing).
#pragma once

// Inside the child: runs the training start; the VM writes the archive
// beside it, to its path followed by temporarySuffix, and logs the source
// of each class it loads. Returns the launcher's status.
int runTrainingChild(const char* programPath, bool windowed, int count, char** arguments,
                     const char* tail, const char* temporarySuffix);
