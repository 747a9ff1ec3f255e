// What the dry run's VM was seen doing with the application's classes:
// its class-loading log names, for the main class and for one class of
// each jar the archive was made from, whether it came from the archive or
// from its jar. The verdict is that observation; the rule of letters in a
// path (archive_class_path.h) only explains it, or stands in for it where
// the log said nothing.
#pragma once

#include <cstddef>

constexpr int maxArchiveSamples = 64;

// Before each dry-run start.
void startArchiveObservation();

// The main class (dotted), whose loading the log will show.
void watchMainClass(const char* dottedName);

// The records of the child, escaped: "CLASS PATH" of a jar the archive was
// made from, a jar whose content changed since, and a class path jar's
// absolute manifest Class-Path entry (jar, then entry).
void takeArchiveSample(const char* value, std::size_t length);
void takeArchiveChanged(const char* value, std::size_t length);
void takeAbsoluteJar(const char* value, std::size_t length);
void takeAbsoluteEntry(const char* value, std::size_t length);

// A line of the child's class-loading log: taken, and so not the VM's
// output, when it is one.
bool takeClassLoadLog(const char* line, std::size_t length);

enum class Observed {
    nothing,   // the log named no watched class
    archive,   // every watched class came from the archive
    inPart,    // some came from their jars
};

// The observation, and for inPart the words of the verdict: whose classes
// load from their jars and why.
Observed archiveObservation(char* whose, std::size_t whoseCapacity, char* why,
                            std::size_t whyCapacity, bool& every);

// The number of classes seen served from the archive, and of jars they
// stand for.
int classesFromArchive();

// The first jar whose content changed since the archive was made while
// the VM still serves its classes from the archive; null when none.
const char* staleJar();
