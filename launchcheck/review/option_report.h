// Prints the option review of the option text the VM will receive (the
// configured words and the launcher's own arguments): each word with its
// verdict, what to write instead, the class path that wins with each of its
// entries as seen from the working directory, and the settings given twice.
#pragma once

// Splits a copy of text as the launcher does and reports it; returns the
// number of words. The current directory must be the launcher's working
// directory.
int reportOptionReview(const char* text);
