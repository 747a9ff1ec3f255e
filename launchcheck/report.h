// The report: plain lines read top to bottom, a heading per part and an
// indented "label: value" line per fact. Values are printed byte for byte
// except control bytes and bytes from 0x7F up, which read \xNN, so that a
// blank at the end of a value or a stray CR can be seen.
#pragma once

#include <cstddef>

// The check's own exit statuses beyond the launcher's 0 to 3.
constexpr int checkNoPrediction = 9;  // no launcher to check: usage, or no program

void reportHeading(const char* title);
// length bytes of value, escaped, with nothing around them.
void reportEscaped(const char* value, std::size_t length);
// "  label: value", the value escaped.
void reportValue(const char* label, const char* value);
// "  label: [value]", the value escaped, so that blanks at its ends show.
void reportBracketed(const char* label, const char* value);
// "  label: value" for length bytes of value, which may hold NUL bytes.
void reportBytes(const char* label, const char* value, std::size_t length);
// "  label: text", the text printed as it stands (the check's own words).
void reportFact(const char* label, const char* text);
// "  label: N of LIMIT bytes".
void reportLength(const char* label, std::size_t length, std::size_t limit);
// "  text", the check's own words.
void reportNote(const char* text);
// "    N [word]", the word escaped.
void reportWord(int number, const char* word);
// "    name: where" for an imported library, two more blanks per depth
// (the imports of an import), name and where escaped.
void reportImport(int depth, const char* name, const char* where);

// The last line: the status the launcher would end with, how many warnings
// were reported and the first of them ("; N warnings: ..."), and, unless the
// status is 0, the line it would print (message is one of the launcher's own formats,
// value what it fills in). Returns status.
int reportStatus(int status, const char* message, const char* value);
// The same with what stands in the way (or, for 0, what was found):
// "status N: why", then ", the launcher prints: " and its line when message
// is not null.
int reportStatusWhy(int status, const char* why, const char* message, const char* value);
// The last line when there is nothing to predict; returns checkNoPrediction.
int reportNoPrediction(const char* why);
