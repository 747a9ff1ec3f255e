// An exception that escaped main, handed to the Java side the way the java
// command hands it: to the main thread's uncaught-exception handler.
#pragma once

#include <jni.h>

#include "status.h"

// Asks the VM whether main left an exception pending: one ExceptionCheck
// and nothing more when it did not (stepOk). When it did, the exception
// goes to Thread.currentThread().getUncaughtExceptionHandler(), or, for a
// thread without one, to Thread.getDefaultUncaughtExceptionHandler(); a VM
// that offers neither describes it with ExceptionDescribe. Nothing is left
// pending afterwards, and the result is stepFailed.
// Once the handler has run, the exception's toString() is kept, cut to fit.
StepStatus handOverUncaughtException(JNIEnv* env);

constexpr jsize exceptionTextCapacity = 512;

// The exception's class and message as its toString() gave them, in UTF-16
// and NUL-terminated; empty when main did not throw or toString failed.
const jchar* uncaughtExceptionText();
