// Inside the dry run's child, once the VM is created: which -XX: flags of
// the option text the VM does not know. HotSpot skips those without a word;
// its diagnostic bean names every flag it has. A VM without that bean (not
// HotSpot) leaves no record.
#pragma once

#include <jni.h>

// optionText: a copy of the option text as it was before the launcher split
// it. Records "unknown flags", the unknown ones separated by blanks, or
// "flags checked" when all are known.
void recordUnknownFlags(JNIEnv* env, char* optionText);
