// The Java VM inside this process: load its library, create it with the
// option list, run the main class's static main, and shut it down.
#pragma once

#include <jni.h>

#include "status.h"

typedef jint(JNICALL* CreateJavaVmFunction)(JavaVM** vm, void** env, void* initArgs);
typedef jint(JNICALL* GetDefaultJavaVmInitArgsFunction)(void* initArgs);

// The VM library's two invocation exports; both must be present.
struct JvmEntryPoints {
    CreateJavaVmFunction createJavaVm;
    GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs;
};

// Set by JNI_CreateJavaVM; both null again when creation fails.
extern JavaVM* g_javaVm;
extern JNIEnv* g_jniEnv;

// Loads the library at path and records both exports, even a null one. On
// Windows a relative path with folders is taken against launcherFolder
// (library_path.h); any other path goes to the loader unchanged. stepFailed
// when it does not load or lacks either export; the library is never
// unloaded.
StepStatus loadJvmLibrary(const char* path, const char* launcherFolder,
                          JvmEntryPoints& entryPoints);

// Builds the option list and creates the VM on this thread. The non-zero
// result of JNI_CreateJavaVM on failure (never one that reads as success),
// and stepFailed without calling it when there are more words than records.
StepStatus createJvm(const JvmEntryPoints& entryPoints);

// Turns every dot of a dotted class name into a slash, in place: the form
// FindClass takes. Pure.
void slashClassName(char* name);

// Turns the dots of java_mainclass into slashes in place and runs its static
// main(String[]) with a null argument. stepOk also when main threw (the
// exception stays pending for uncaught_exception.h); stepFailed when the class or the method is not found, with the VM's
// exception left pending.
StepStatus callMainClass();

// Waits in DestroyJavaVM for the application's non-daemon threads.
StepStatus destroyJvm();
