// The VM option list: the option text cut into words in place, one
// JavaVMOption record pointing at each word.
#pragma once

#include <jni.h>

constexpr int maxVmOptions = 128;

// Process-wide; filled only by buildVmOptions, read only by JNI_CreateJavaVM.
extern JavaVMInitArgs g_vmInitArgs;

// Splits text in place: every blank and tab outside quotes becomes NUL.
// Apostrophes and double quotes share one in-quotes flag and stay in the
// words. Records the first `capacity` words in `records` (zeroed first) and
// returns the number of words in the text, which may exceed capacity.
int splitVmOptions(char* text, JavaVMOption* records, int capacity);

// Splits java_options into records and fills g_vmInitArgs: JNI 1.4,
// ignoreUnrecognized, nOptions the number of words found. More words than
// maxVmOptions are counted but not recorded; createJvm refuses that list.
void buildVmOptions(JavaVMOption (&records)[maxVmOptions]);
