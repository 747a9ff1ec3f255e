// A jar's manifest, read boundedly without the VM: the zip's end record, its
// central directory up to META-INF/MANIFEST.MF, that entry stored or
// deflated, and the main section's Main-Class and Class-Path. So the advice
// for "-jar app.jar" can be the two lines to write.
#pragma once

#include <cstddef>

#include "byte_source.h"

constexpr std::size_t manifestValueCapacity = 1024;

struct JarManifest {
    char mainClass[manifestValueCapacity];  // empty when the manifest names none
    char classPath[manifestValueCapacity];  // continuation lines joined; empty when none
    bool classPathCut;                      // longer than the field: cut
};

enum class JarRead {
    ok,
    noZip,        // no end record: not a jar
    noManifest,   // no META-INF/MANIFEST.MF entry
    damaged,      // the records or the deflate stream contradict themselves
    tooLarge,     // the manifest is larger than this check reads (64 KiB)
    unsupported,  // stored otherwise than plain or deflated
};

JarRead readJarManifest(const ByteSource& source, JarManifest& manifest);

// The bytes of the entry of that exact name (at most 64 KiB packed), into
// out; noManifest stands for no such entry.
JarRead readJarEntry(const ByteSource& source, const char* name, unsigned char* out,
                     std::size_t capacity, std::size_t& length);

// Whether the jar's directory lists an entry of that exact name.
bool jarHoldsEntry(const ByteSource& source, const char* name);

// The entry name of a class's file, a/b/C.class for a.b.C, into out; false
// when it does not fit.
bool classFileName(const char* className, char* out, std::size_t capacity);

// The reason in a user's words.
const char* jarReadText(JarRead read);
