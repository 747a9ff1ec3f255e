// What a class-data archive was made from, as --make-archive records it
// beside the archive (ARCHIVE.jars), one line for each jar the training
// start read a class from: its SHA-256, the first class read from it and
// its path ("HEX CLASS PATH"). HotSpot checks a jar only by size and time,
// so a rebuilt jar copied with its time kept is run from the old classes;
// the digest tells, and the class lets the dry run watch where the VM
// takes that jar's classes from now. The VM's class-loading log
// (classLoadLogOption) names the source of each class it loads.
#pragma once

#include <cstddef>

constexpr std::size_t sourceTextCapacity = 1024;
constexpr std::size_t sourceClassCapacity = 256;
constexpr std::size_t digestTextCapacity = 65;

// The log the training start and the dry run hand the VM: on the error
// stream, which the VM's own warnings do not use (its decorations are the
// stream's, for every log written there), decorated with its tags alone,
// so that it stands apart from a log the options ask for.
constexpr char classLoadLogOption[] = "-Xlog:class+load=info:stderr:tags";

// The archive of the application in -XX:SharedArchiveFile=VALUE as HotSpot
// reads it: "BASE" + the class path separator + "TOP" names the runtime's
// base archive and the application's on top of it; a single path is the
// application's. Cut to capacity - 1 bytes.
void archiveTop(const char* value, char* out, std::size_t capacity);

// The record beside the archive at path. False when it does not fit.
bool sourcesPath(const char* archive, char* out, std::size_t capacity);

// Whether line is one of classLoadLogOption's; if so its class name and
// source, each cut to its capacity (empty for its lines that name none).
bool readClassLoadLine(const char* line, std::size_t length, char* name, std::size_t nameCapacity,
                       char* source, std::size_t sourceCapacity);

// Whether a class-loading log's source is an archive ("shared objects
// file", " (top)" for the application's archive).
bool sourceIsArchive(const char* source);

// The file a "file:" or "jar:file:" source names, its %XX decoded; false
// for another source or one that does not fit.
bool jarOfSource(const char* source, char* out, std::size_t capacity);

// The SHA-256 of the file at path in hexadecimal; false when it cannot be read.
bool fileDigest(const char* path, char (&hex)[digestTextCapacity]);

struct ArchiveSource {
    char digest[digestTextCapacity];
    char className[sourceClassCapacity];
    char path[sourceTextCapacity];
};

// One record line (without its line end); false when it is not one.
bool readSourceLine(const char* line, ArchiveSource& out);
