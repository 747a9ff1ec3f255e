// Inside the dry run's child, once the VM is created: finds the main class
// and its static main(String[]) the way the launcher's FindClass and
// GetStaticMethodID would, but through Class.forName without initialising
// and through reflection, so that none of the application's code runs (no
// static initialiser, no main). Reports each fact as a record line.
#pragma once

#include <jni.h>

// Whether the VM filled every entry of its JNI function table that the dry
// run calls: a VM without a class library (a stand-in) may leave some empty.
bool jniTableComplete(JNIEnv* env);

// slashedName is the name as FindClass receives it.
void lookUpMainClass(JNIEnv* env, const char* slashedName);

// The class a left-out -Djava.system.class.loader= names (dotted), looked
// up where the main class is, without initialising it; records whether
// it is there.
void lookUpSystemLoader(JNIEnv* env, const char* dottedName);

// Loads the class dottedName (dotted) where the main class is found,
// without initialising it; true when it is there. The VM's class-loading
// log then names where the class came from.
bool loadWithoutInitialising(JNIEnv* env, const char* dottedName);
