// Warnings: what the launcher does not stop at, though the application,
// started, will not work as meant (a class path entry that does not exist,
// a word the VM skips without a word). Each is printed in full where it is
// found; the last line counts them and names the first, so that a status 0
// cannot hide them.
#pragma once

#include <cstddef>

// Room for the first warning's text; a longer one is cut at a byte the
// report shows whole.
constexpr std::size_t warningCapacity = 512;

// Prints "  warning: text" and counts it; text is the check's own words,
// with any bytes of the user's already escaped (escapeInto).
void reportWarning(const char* text);

int warningCount();
// The first warning's text, or "" when there is none.
const char* firstWarning();

// Copies length bytes of value into out (capacity bytes) escaped as the
// report escapes values, always terminated, cut whole escapes only.
void escapeInto(const char* value, std::size_t length, char* out, std::size_t capacity);
