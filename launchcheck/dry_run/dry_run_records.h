// The dry run's child tells the check what it found in record lines on its
// standard output, among whatever the VM itself writes there: a record
// starts with a byte no text line starts with, then "key=value", the value
// escaped as the report escapes it.
#pragma once

#include <cstddef>

constexpr char recordMark = '\x1e';

// Writes one record and flushes it, so that it stands in order with the
// VM's own output.
void writeRecord(const char* key, const char* value);

// Whether line is a record; if so, key and value point into it (value not
// terminated: valueLength bytes).
bool readRecord(const char* line, std::size_t length, char (&key)[32], const char*& value,
                std::size_t& valueLength);

// A record's value as it was before writeRecord escaped it (each \xNN one
// byte again), cut to capacity - 1 bytes.
void unescapeRecord(const char* value, std::size_t length, char* out, std::size_t capacity);
