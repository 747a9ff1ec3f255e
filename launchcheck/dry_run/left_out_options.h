// The options the dry run does not hand to the VM: those that make the VM
// load or run code from the application's side while it starts, and those
// that make it write a file. The launcher hands them over; the dry run
// lists each with its reason and predicts without it.
#pragma once

// Why the dry run leaves word (one option word, as the VM receives it)
// out: an index for leftOutReason, or -1 when it goes to the VM. Pure.
int leftOutKind(const char* word);

// The reason for an index leftOutKind gave; "" for any other. Constant.
const char* leftOutReason(int kind);
