// The options the dry run does not hand to the VM: those that make the VM
// load or run code from the application's side while it starts, and those
// that make it write a file. The launcher hands them over; the dry run
// lists each with its reason and predicts without it.
#pragma once

#include <cstddef>

// Why the dry run leaves word (one option word, as the VM receives it)
// out: an index for leftOutReason, or -1 when it goes to the VM. Pure.
int leftOutKind(const char* word);

// The reason for an index leftOutKind gave; "" for any other. Constant.
const char* leftOutReason(int kind);

// For a left-out word naming a file the VM refuses to start without (an
// agent's jar, an options file): that file's path as written, relative to
// the working directory; false for any other word or a path that does not
// fit capacity - 1 bytes. Pure. Such a word with its file missing goes to
// the VM after all: nothing of it can run, and the VM refuses it as it
// refuses the launcher's.
bool fileTheVmNeeds(const char* word, char* path, std::size_t capacity);
