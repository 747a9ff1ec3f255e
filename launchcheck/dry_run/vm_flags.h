// Which -XX flags of the launcher's words the VM does not know, from the
// list HotSpot prints as the dry run's child creates it
// (-XX:+PrintFlagsFinal, to its output only): the child asks for the list
// and names each flag word it meets, the check reads the list off the
// child's output. HotSpot skips an unknown flag without a word. A VM that
// prints no list (not HotSpot) leaves no verdict.
#pragma once

#include <cstddef>

// Forgets the last child's list and words.
void resetFlagList();

// One line of the child's output that is no record. True when it belongs
// to the VM's flag list and the dry run asked for that list (listAsked),
// so that it is none of the launcher's VM's output.
bool takeFlagListLine(const char* line, std::size_t length, bool listAsked);

// A flag word the child handed the VM or left out, as its record holds it.
void noteFlagWord(const char* word, std::size_t length);

// Whether the child's VM printed its list.
bool flagListSeen();

// The noted words whose flags the list lacks, separated by blanks, into
// out; false when all are known (out then ""). Words past capacity are
// not named.
bool unknownFlagWords(char* out, std::size_t capacity);
