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

// Enough UTF-16 units for one piece of a name: each takes at most three
// bytes of modified UTF-8, and the piece's buffer its NUL besides.
constexpr jsize namePieceUnits = 170;
constexpr jsize namePieceCapacity = namePieceUnits * 3 + 1;

// A Java string's modified UTF-8 on the error stream, whole, however long,
// in pieces that fit a small buffer; "null" for none. A piece may end
// between a surrogate pair's halves: modified UTF-8 encodes each half on
// its own, so the bytes are the same.
void printJavaText(JNIEnv* env, jstring text)
{
    if (text == nullptr) {
        std::fputs("null", stderr);
        return;
    }
    const jsize length = env->GetStringLength(text);
    char piece[namePieceCapacity];
    for (jsize start = 0; start < length; start += namePieceUnits) {
        const jsize units = length - start < namePieceUnits ? length - start : namePieceUnits;
        std::memset(piece, 0, sizeof piece);
        env->GetStringUTFRegion(text, start, units, piece);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return;
        }
        std::fputs(piece, stderr);
    }
}

// What object's getName() (a method of holder) gives, printed whole;
// "null" when it cannot be had.
void printNameOf(JNIEnv* env, jclass holder, jobject object)
{
    jmethodID getName =
        holder == nullptr ? nullptr : env->GetMethodID(holder, "getName", "()Ljava/lang/String;");
    jstring name = getName == nullptr ? nullptr
                                      : static_cast<jstring>(env->CallObjectMethod(object, getName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        name = nullptr;
    }
    printJavaText(env, name);
}

// As the VM does when a thread's handler throws: the handler's exception
// named by its class, on the error stream, and no stack.
void reportHandlerException(JNIEnv* env, jobject thread)
{
    jthrowable fromHandler = env->ExceptionOccurred();
    env->ExceptionClear();
    jclass classClass = env->FindClass("java/lang/Class");
    if (classClass == nullptr)
        env->ExceptionClear();
    std::fputs(msg::handlerThrewBeforeClass, stderr);
    printNameOf(env, classClass, env->GetObjectClass(fromHandler));
    std::fputs(msg::handlerThrewBeforeThread, stderr);
    printNameOf(env, env->GetObjectClass(thread), thread);
    std::fputs(msg::handlerThrewAfterThread, stderr);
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
    if (thrown != nullptr && !callHandler(env, thrown)) {
        if (env->ExceptionCheck())
            env->ExceptionClear();
        env->Throw(thrown);
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    // Only once the handler or the VM has described it: a VM may fault on
    // the first JNI call of a method of an exception it raised itself
    // (measured: a null dereference or a missing class met while resolving
    // a call site), and Java code having run on it avoids that.
    if (thrown != nullptr)
        keepExceptionText(env, thrown);
    return stepFailed;
}

const jchar* uncaughtExceptionText()
{
    return g_exceptionText;
}
