// The handler, not the launcher, decides what an application's uncaught
// exception looks like: an application's own default handler runs, and the
// VM's default one prints its "Exception in thread ..." text and the stack
// trace on the error stream.
#include "uncaught_exception.h"

#include <cstdio>
#include <cstring>

#include "messages.h"

namespace {

jchar g_exceptionText[exceptionTextCapacity];

// Throwable.toString(): the class name and the message, which a window
// that shows the failure names.
void keepExceptionText(JNIEnv* env, jthrowable thrown)
{
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwableClass == nullptr
                             ? nullptr
                             : env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    jstring text = toString == nullptr
                       ? nullptr
                       : static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (text != nullptr && !env->ExceptionCheck()) {
        jsize length = env->GetStringLength(text);
        if (length > exceptionTextCapacity - 1)
            length = exceptionTextCapacity - 1;
        if (length > 0)
            env->GetStringRegion(text, 0, length, g_exceptionText);
        g_exceptionText[length < 0 ? 0 : length] = 0;
    }
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

// The main thread's own handler, else its group, which every Java thread
// has on a full class library; null when neither is there.
jobject threadHandler(JNIEnv* env, jclass threadClass, jobject thread)
{
    jmethodID getHandler = env->GetMethodID(threadClass, "getUncaughtExceptionHandler",
                                            "()Ljava/lang/Thread$UncaughtExceptionHandler;");
    if (getHandler == nullptr)
        return nullptr;
    return env->CallObjectMethod(thread, getHandler);
}

// The process-wide handler, for a thread whose VM gave it no group.
jobject defaultHandler(JNIEnv* env, jclass threadClass)
{
    jmethodID getDefault = env->GetStaticMethodID(threadClass, "getDefaultUncaughtExceptionHandler",
                                                  "()Ljava/lang/Thread$UncaughtExceptionHandler;");
    if (getDefault == nullptr)
        return nullptr;
    return env->CallStaticObjectMethod(threadClass, getDefault);
}

// A Java string's modified UTF-8, cut to whole characters that fit; "null"
// for none.
void utfText(JNIEnv* env, jstring text, char* out, jsize capacity)
{
    std::memset(out, 0, static_cast<std::size_t>(capacity));
    if (text == nullptr) {
        std::snprintf(out, static_cast<std::size_t>(capacity), "null");
        return;
    }
    jsize length = env->GetStringLength(text);
    // Each UTF-16 unit takes at most three bytes.
    if (length > (capacity - 1) / 3 && env->GetStringUTFLength(text) > capacity - 1)
        length = (capacity - 1) / 3;
    env->GetStringUTFRegion(text, 0, length, out);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        out[0] = '\0';
    }
}

// What object's getName() (a method of holder) gives; "null" when it
// cannot be had.
void nameOf(JNIEnv* env, jclass holder, jobject object, char* out, jsize capacity)
{
    jmethodID getName =
        holder == nullptr ? nullptr : env->GetMethodID(holder, "getName", "()Ljava/lang/String;");
    jstring name = getName == nullptr ? nullptr
                                      : static_cast<jstring>(env->CallObjectMethod(object, getName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        name = nullptr;
    }
    utfText(env, name, out, capacity);
}

// As the VM does when a thread's handler throws: the handler's exception
// named by its class, on the error stream, and no stack.
void reportHandlerException(JNIEnv* env, jobject thread)
{
    jthrowable fromHandler = env->ExceptionOccurred();
    env->ExceptionClear();
    char exceptionName[exceptionTextCapacity];
    jclass classClass = env->FindClass("java/lang/Class");
    if (classClass == nullptr)
        env->ExceptionClear();
    nameOf(env, classClass, env->GetObjectClass(fromHandler), exceptionName, exceptionTextCapacity);
    char threadName[exceptionTextCapacity];
    nameOf(env, env->GetObjectClass(thread), thread, threadName, exceptionTextCapacity);
    std::fprintf(stderr, msg::handlerThrew, exceptionName, threadName);
    std::fflush(stderr);
}

// Whether a handler was found and called. Every failed look-up on the way
// leaves an exception of its own pending, which is cleared so that the
// next call is legal.
bool callHandler(JNIEnv* env, jthrowable thrown)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (threadClass == nullptr)
        return false;
    jmethodID currentThread =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (currentThread == nullptr)
        return false;
    jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
    if (thread == nullptr || env->ExceptionCheck())
        return false;
    jobject handler = threadHandler(env, threadClass, thread);
    if (env->ExceptionCheck())
        env->ExceptionClear();
    if (handler == nullptr)
        handler = defaultHandler(env, threadClass);
    if (handler == nullptr || env->ExceptionCheck())
        return false;
    jclass handlerClass = env->FindClass("java/lang/Thread$UncaughtExceptionHandler");
    if (handlerClass == nullptr)
        return false;
    jmethodID uncaught = env->GetMethodID(handlerClass, "uncaughtException",
                                          "(Ljava/lang/Thread;Ljava/lang/Throwable;)V");
    if (uncaught == nullptr)
        return false;
    env->CallVoidMethod(handler, uncaught, thread, thrown);
    // What a handler throws is reported as the handler's, never taken for
    // the original.
    if (env->ExceptionCheck())
        reportHandlerException(env, thread);
    return true;
}

}  // namespace

StepStatus handOverUncaughtException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return stepOk;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (thrown != nullptr)
        keepExceptionText(env, thrown);
    if (thrown != nullptr && !callHandler(env, thrown)) {
        if (env->ExceptionCheck())
            env->ExceptionClear();
        env->Throw(thrown);
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    return stepFailed;
}

const jchar* uncaughtExceptionText()
{
    return g_exceptionText;
}
