// What a new user trips over in a configuration file that the launcher's
// own reading cannot say: a key spelt with a letter missing or swapped, a
// key found inside a comment, a main class value that is no class name, and
// a file whose NUL bytes (UTF-16) end the text early. Each reports a line
// only when it finds something.
#pragma once

#include <cstddef>

// The first word of the text one letter away from key (one missing, extra,
// changed, or two neighbours swapped). True when one was reported.
bool reportMisspeltKey(const char* text, std::size_t length, const char* key);

// Whether the key's first occurrence, which the launcher takes, stands on a
// comment line (# or ! first); reports it if so.
bool reportKeyInComment(const char* text, std::size_t length, const char* key);

// What the VMs make of a main class value, as measured: HotSpot 17 and the
// Windows test VM both find classes of names the Java language cannot
// write ('-', a digit first, blanks). HotSpot finds none of an empty name,
// an empty part, ':', ';' or '[' inside, or bytes no UTF-8 of JNI's kind;
// the Windows test VM takes even those, and refuses only an array ('['
// first), which neither VM finds a main in.
enum class ClassNameKind {
    javaName,          // identifiers between dots or slashes, as javac makes them
    vmName,            // no Java name, but one the VMs look a class up by
    refusedByHotSpot,  // HotSpot finds no class of it; another VM may
    refused,           // no VM finds a class of it
};

// Pure: the kind of value and, unless it is a Java name, why (the check's
// own words).
ClassNameKind classNameKind(const char* value, const char*& why);

// Reports what classNameKind finds: a note for a name the Java language
// cannot write, a warning for one HotSpot finds no class of.
ClassNameKind reportClassName(const char* value);

// Blanks around the '=' of any key: the launcher takes the one byte after
// the key as its separator, so "key = value" has the value "= value".
// Reports the line to write when the value starts with a blank or a second
// separator, or (trailingMatters) ends in blanks. True when it reported.
bool reportValueEdges(const char* key, const char* value, bool trailingMatters);

// An option text too long for its field because of its class path: names
// the way out, one jar whose manifest's Class-Path lists the others.
void reportLongClassPath(const char* options, std::size_t limit);

// The text ends at its first NUL byte: says so when that cut the delivered
// bytes short, naming UTF-16 when the bytes look like it.
void reportTextCut(const char* bytes, std::size_t delivered, std::size_t length);
