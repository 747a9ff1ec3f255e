// The launch configuration file: three fixed keys searched anywhere in the
// text, each taking the rest of its line after one separator byte.
#pragma once

#include <cstddef>

#include "status.h"

// Text beyond this many delivered bytes is never looked at.
constexpr std::size_t configTextCapacity = 40960;

// Finds the first occurrence of key in text[0, length) and stores the bytes
// from the second byte after it up to the next CR, LF or the end of the text
// in field, NUL-terminated. False, with field unchanged, when the key does not
// occur or when its value would not fit in capacity - 1 bytes.
bool findKeyValue(const char* text, std::size_t length, const char* key, char* field,
                  std::size_t capacity);

// Looks up java_jvmpath, java_options and java_mainclass in that order,
// stopping at the first one missing. stepOk when all three were stored.
StepStatus fillLaunchSettings(const char* text, std::size_t length);

// Reads the file named by g_pathBuffer in text mode and fills LaunchSettings.
// stepFileNotOpened when the file cannot be opened, stepFailed when a key is
// missing or a value does not fit.
StepStatus loadJvmArguments();

// Whether delivered bytes look like UTF-16 text: a byte order mark, or a
// NUL for at least every third of the first 64 bytes (one beside nearly
// every ASCII letter). Pure.
bool textLooksUtf16(const char* bytes, std::size_t delivered);

// Whether the last loadJvmArguments read a file whose NUL bytes, as UTF-16
// text has them, ended its text early.
bool configurationSavedAsUtf16();
