// The few calls that differ between Windows and Linux. One implementation
// file per platform; the build picks the file, the shared code never
// includes a platform header.
#pragma once

#include <cstddef>

// Where an executable's file name ending may stand. Windows has always cut
// at the last full stop of the whole path; Linux programs rarely have an
// ending, so there a full stop in a folder name must not count as one.
enum class ExtensionScope { wholePath, fileName };

// This platform's scope, for naming the configuration file. Constant.
ExtensionScope extensionScope();

// Fills buffer with the running executable's full path, always NUL-terminated;
// a path that does not fit is cut at capacity - 1 bytes. Leaves the buffer
// as it was (zeroed by the caller) when the platform reports nothing. On
// Windows a path that the ANSI code page cannot hold comes in its short
// form when the volume has one that fits; without one, each character the
// code page lacks reads '?', so that the path names no existing file (never
// a best-fit look-alike). Any other path keeps its bytes.
void getModulePath(char* buffer, std::size_t capacity);

// Whether byte starts a double-byte character in the ANSI code page the
// launcher names files in (IsDBCSLeadByte). Linux: never, as no byte of a
// UTF-8 sequence is a slash.
bool isLeadByte(unsigned char byte);

// Makes path the current directory; a refusal goes unnoticed by design.
void changeDirectory(const char* path);

// Whether a relative VM library path with folders is taken against the
// launcher's folder (Windows, whose loader would search for it) or handed to
// the loader as it stands (Linux, which takes it against the current
// directory alone). Constant.
bool joinsRelativeLibraryPaths();

// Loads a shared library by the path given, unchanged; null when it fails.
// On Windows, with withRuntimeFolders, a load that fails once is tried again
// with the library's folder and the folder above it searched for its DLLs;
// Linux has no second load. The library is never unloaded.
void* loadLibrary(const char* path, bool withRuntimeFolders);

// The address of an exported function, or null when the library has none.
void* findSymbol(void* library, const char* name);

// Hands a launcher message to the debugger channel as well (Windows:
// OutputDebugStringA, which DebugView, a debugger or Wine's debugstr channel
// shows); Linux has none, and nothing changes there.
void reportToDebugger(const char* text);
