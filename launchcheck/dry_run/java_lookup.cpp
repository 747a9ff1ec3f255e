/*
 * Asks a running VM, through JNI, whether a class can be found and what main it has, without
 * initialising the class or calling that main. Each of the three look-ups checks the VM's function
 * table before its first JNI call, then gets Class.forName and a class loader from shared helpers.
 * The main class look-up writes its findings as records in a fixed order: properties, then the
 * class, then its main. The system loader look-up writes one record at most, and the last one
 * answers by its return value alone. Text passes through static buffers, so the code serves one
 * thread at a time.
 */
#include "java_lookup.h"

#include <cstring>

#include "dry_run_records.h"
#include "launch_settings.h"

namespace {

constexpr int modifierStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

// Holds the last string textOf read: its result must be used before the next call overwrites it,
// as passing it straight to writeRecord does.
char g_text[4096];
char g_dotted[LaunchSettings::mainClassCapacity];

}  // namespace

// Tests the table entries the look-ups here call, since a call through a null entry would crash.
// The V forms are listed because the C++ wrappers, such as CallObjectMethod, forward their
// variable arguments to them.
bool jniTableComplete(JNIEnv* env)
{
    const JNINativeInterface_* t = env->functions;
    return t->FindClass && t->GetStaticMethodID && t->CallStaticObjectMethodV && t->GetMethodID &&
           t->CallObjectMethodV && t->CallIntMethodV && t->NewStringUTF && t->NewObjectArray &&
           t->ExceptionOccurred && t->ExceptionClear && t->GetStringUTFChars &&
           t->ReleaseStringUTFChars && t->IsSameObject && t->GetStaticFieldID &&
           t->GetStaticObjectField && t->GetSuperclass && t->DeleteLocalRef && t->IsInstanceOf &&
           t->Throw;
}

namespace {

// The text of a Java string, cut to the buffer; "(null)" for null.
const char* textOf(JNIEnv* env, jobject string)
{
    if (string == nullptr)
        return "(null)";
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(string), nullptr);
    // A null result comes with a pending exception, which has to go before the caller makes
    // further JNI calls.
    if (chars == nullptr) {
        env->ExceptionClear();
        return "(unreadable)";
    }
    // Keeps at most 4095 bytes, which leaves room for the terminator in the 4096-byte buffer.
    std::size_t length = strnlen(chars, sizeof g_text - 1);
    std::memcpy(g_text, chars, length);
    g_text[length] = '\0';
    env->ReleaseStringUTFChars(static_cast<jstring>(string), chars);
    return g_text;
}

// Records the pending exception's toString() and clears it.
void recordException(JNIEnv* env)
{
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr)
        return;
    // Cleared before the text is fetched, because FindClass and method calls are not allowed while
    // an exception is pending. The local reference in thrown stays valid.
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable != nullptr
                             ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;")
                             : nullptr;
    jobject text = toString != nullptr ? env->CallObjectMethod(thrown, toString) : nullptr;
    // toString() is Java code and may itself throw or return null; a fixed text then stands in, so
    // that the record is still written.
    if (env->ExceptionOccurred() != nullptr || text == nullptr) {
        env->ExceptionClear();
        writeRecord("exception", "(an exception whose text cannot be read)");
        return;
    }
    writeRecord("exception", textOf(env, text));
}

// The property's name doubles as the record's key, so it must stay under the 32 bytes readRecord
// has for a key. An unset property is recorded as "(null)".
void recordProperty(JNIEnv* env, jclass system, jmethodID getProperty, const char* name)
{
    jstring key = env->NewStringUTF(name);
    jobject value = key != nullptr ? env->CallStaticObjectMethod(system, getProperty, key) : nullptr;
    if (env->ExceptionOccurred() != nullptr)
        env->ExceptionClear();
    writeRecord(name, textOf(env, value));
}

// The first main(String[]) returning void in the class or a superclass, as
// GetStaticMethodID looks it up; its modifiers, or -1 when there is none.
int mainModifiers(JNIEnv* env, jclass found)
{
    // Goes through reflection because GetStaticMethodID would initialise the class and so run its
    // static initialisers.
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jclass stringArray = env->FindClass("[Ljava/lang/String;");
    jclass voidClass = env->FindClass("java/lang/Void");
    if (classClass == nullptr || methodClass == nullptr || stringArray == nullptr ||
        voidClass == nullptr)
        return -2;
    jmethodID getDeclaredMethod = env->GetMethodID(
        classClass, "getDeclaredMethod",
        "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    jmethodID getReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    jfieldID typeField = env->GetStaticFieldID(voidClass, "TYPE", "Ljava/lang/Class;");
    if (getDeclaredMethod == nullptr || getModifiers == nullptr || getReturnType == nullptr ||
        typeField == nullptr) {
        // -2 says that the question could not be answered, which the caller records as "unknown";
        // -1 is kept for a completed search that found no main.
        env->ExceptionClear();
        return -2;
    }
    // Void.TYPE is the Class object that stands for void. FindClass cannot deliver it, since void
    // is a primitive type.
    jobject voidType = env->GetStaticObjectField(voidClass, typeField);
    jstring mainName = env->NewStringUTF("main");
    // The parameter list getDeclaredMethod matches against: a Class[] of one element, the class of
    // String[].
    jobjectArray parameters = env->NewObjectArray(1, classClass, stringArray);
    if (mainName == nullptr || parameters == nullptr) {
        env->ExceptionClear();
        return -2;
    }
    // getDeclaredMethod sees one class's own methods, whatever their access, so the walk up is
    // made here. GetSuperclass gives null after java.lang.Object, which ends it.
    for (jclass at = found; at != nullptr; at = env->GetSuperclass(at)) {
        jobject method = env->CallObjectMethod(at, getDeclaredMethod, mainName, parameters);
        if (env->ExceptionOccurred() != nullptr) {
            // NoSuchMethodException: not declared here; anything else says more.
            jthrowable thrown = env->ExceptionOccurred();
            env->ExceptionClear();
            jclass noSuch = env->FindClass("java/lang/NoSuchMethodException");
            if (noSuch == nullptr || !env->IsInstanceOf(thrown, noSuch)) {
                // Made pending again because recordException takes its text from the pending
                // exception, which was cleared above for FindClass and IsInstanceOf.
                env->Throw(thrown);
                recordException(env);
                return -2;
            }
            continue;
        }
        if (method == nullptr)
            continue;
        jobject returnType = env->CallObjectMethod(method, getReturnType);
        // A main with another return type does not count, and the search goes on in the
        // superclass. IsSameObject is needed because two JNI references to one object can differ
        // as pointers.
        if (!env->IsSameObject(returnType, voidType))
            continue;
        return env->CallIntMethod(method, getModifiers);
    }
    return -1;
}

// HotSpot gives the main thread the system class loader as its context
// loader; the Windows VM's FindClass takes its context loader too.
jobject applicationLoader(JNIEnv* env, jclass loaderClass, jmethodID systemLoader)
{
    jobject loader = nullptr;
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID currentThread = threadClass != nullptr
                                  ? env->GetStaticMethodID(threadClass, "currentThread",
                                                           "()Ljava/lang/Thread;")
                                  : nullptr;
    jmethodID contextLoader = threadClass != nullptr
                                  ? env->GetMethodID(threadClass, "getContextClassLoader",
                                                     "()Ljava/lang/ClassLoader;")
                                  : nullptr;
    if (currentThread != nullptr && contextLoader != nullptr) {
        jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
        if (thread != nullptr)
            loader = env->CallObjectMethod(thread, contextLoader);
    }
    // Clears what any step above left pending, so that the fallback to getSystemClassLoader() may
    // be called.
    env->ExceptionClear();
    if (loader == nullptr)
        loader = env->CallStaticObjectMethod(loaderClass, systemLoader);
    return loader;
}

// Class.forName(String, boolean, ClassLoader) and
// ClassLoader.getSystemClassLoader(), through which a class is found without
// being initialised; a member is null where the VM's library lacks it.
struct ClassLookup {
    jclass classClass;
    jclass loaderClass;
    jmethodID forName;
    jmethodID systemLoader;
};

// Leaves an exception pending when a look-up throws: lookUpMainClass tells by it a failed look-up
// from a missing method, and the other callers clear it.
ClassLookup findClassLookup(JNIEnv* env)
{
    ClassLookup lookup = {};
    lookup.classClass = env->FindClass("java/lang/Class");
    lookup.loaderClass = env->FindClass("java/lang/ClassLoader");
    if (lookup.classClass != nullptr)
        lookup.forName = env->GetStaticMethodID(
            lookup.classClass, "forName",
            "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    if (lookup.loaderClass != nullptr)
        lookup.systemLoader = env->GetStaticMethodID(lookup.loaderClass, "getSystemClassLoader",
                                                     "()Ljava/lang/ClassLoader;");
    return lookup;
}

}  // namespace

// Expects the name with slashes. Where the look-up cannot be made, a "lookup" record takes the
// place of the "class" and "main" records.
void lookUpMainClass(JNIEnv* env, const char* slashedName)
{
    if (!jniTableComplete(env)) {
        writeRecord("lookup", "unavailable: the VM's JNI function table is incomplete");
        return;
    }
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty = system != nullptr
                                ? env->GetStaticMethodID(system, "getProperty",
                                                         "(Ljava/lang/String;)Ljava/lang/String;")
                                : nullptr;
    const ClassLookup lookup = findClassLookup(env);
    jclass classClass = lookup.classClass;
    jclass loaderClass = lookup.loaderClass;
    jmethodID forName = lookup.forName;
    jmethodID systemLoader = lookup.systemLoader;
    if (getProperty == nullptr || forName == nullptr || systemLoader == nullptr) {
        // A look-up that threw was made and failed; only one that found
        // nothing says the library lacks the method. The exception is not
        // read: a VM in that state (Avian's stack check with -Xss past the
        // reserve) crashes on the next call.
        if (env->ExceptionOccurred() != nullptr) {
            env->ExceptionClear();
            writeRecord("lookup", "failed: the VM threw while Class.forName and "
                                  "System.getProperty were looked up");
            return;
        }
        writeRecord("lookup", "unavailable: the VM's class library lacks Class.forName or "
                              "System.getProperty");
        return;
    }
    // Recorded before the class is looked for, so that the class path is known also when the class
    // is not found.
    recordProperty(env, system, getProperty, "java.version");
    recordProperty(env, system, getProperty, "java.home");
    recordProperty(env, system, getProperty, "java.class.path");
    recordProperty(env, system, getProperty, "java.vm.info");

    // FindClass, called with no Java code on the stack, uses the system
    // class loader; Class.forName takes the dotted form of the same name.
    std::size_t length = strnlen(slashedName, sizeof g_dotted - 1);
    std::memcpy(g_dotted, slashedName, length);
    g_dotted[length] = '\0';
    // For example, "com/example/Main" becomes "com.example.Main", the form Class.forName expects.
    for (char* c = g_dotted; *c != '\0'; ++c) {
        if (*c == '/')
            *c = '.';
    }
    jobject loader = applicationLoader(env, loaderClass, systemLoader);
    jstring name = env->NewStringUTF(g_dotted);
    jobject found = nullptr;
    // JNI_FALSE is the initialize argument: the class is loaded, but its static initialisers do
    // not run.
    if (env->ExceptionOccurred() == nullptr && name != nullptr)
        found = env->CallStaticObjectMethod(classClass, forName, name, JNI_FALSE, loader);
    // Also reached when the name string could not be made. recordException adds its record only if
    // an exception is pending.
    if (found == nullptr) {
        writeRecord("class", "not found");
        recordException(env);
        return;
    }
    writeRecord("class", "found");
    // A public static main has modifiers 0x0001 + 0x0008 = 0x0009, and the mask leaves 0x0008:
    // "static". A merely public one, 0x0001, leaves 0: "not static".
    int modifiers = mainModifiers(env, static_cast<jclass>(found));
    if (modifiers == -2)
        writeRecord("main", "unknown");
    else if (modifiers < 0)
        writeRecord("main", "missing");
    else
        writeRecord("main", (modifiers & modifierStatic) != 0 ? "static" : "not static");
}

// Takes the dotted name as the option gives it. An empty name, an incomplete table or a missing
// look-up method leaves no record at all, which differs from "not found".
void lookUpSystemLoader(JNIEnv* env, const char* dottedName)
{
    if (dottedName[0] == '\0' || !jniTableComplete(env))
        return;
    const ClassLookup lookup = findClassLookup(env);
    jclass classClass = lookup.classClass;
    jclass loaderClass = lookup.loaderClass;
    jmethodID forName = lookup.forName;
    jmethodID systemLoader = lookup.systemLoader;
    if (forName == nullptr || systemLoader == nullptr) {
        env->ExceptionClear();
        return;
    }
    // HotSpot looks the loader's class up in its class path loader: the one
    // the main class is found in while the property is not given.
    jobject loader = applicationLoader(env, loaderClass, systemLoader);
    // applicationLoader's fallback may have thrown, and NewStringUTF must not be called with an
    // exception pending. A null name then skips forName and ends as "not found".
    jstring name = env->ExceptionOccurred() == nullptr ? env->NewStringUTF(dottedName) : nullptr;
    jobject found = name != nullptr
                        ? env->CallStaticObjectMethod(classClass, forName, name, JNI_FALSE, loader)
                        : nullptr;
    // The reason for a failure is dropped here, and the VM is left with nothing pending for the
    // JNI calls that follow.
    env->ExceptionClear();
    writeRecord("system loader", found != nullptr ? "found" : "not found");
}

// The same look-up as for the system loader, but it writes no record. False covers every failure
// alike: an empty name, an incomplete table, a missing method or a class that did not load.
bool loadWithoutInitialising(JNIEnv* env, const char* dottedName)
{
    if (dottedName[0] == '\0' || !jniTableComplete(env))
        return false;
    const ClassLookup lookup = findClassLookup(env);
    if (lookup.forName == nullptr || lookup.systemLoader == nullptr) {
        env->ExceptionClear();
        return false;
    }
    jobject loader = applicationLoader(env, lookup.loaderClass, lookup.systemLoader);
    jstring name = env->ExceptionOccurred() == nullptr ? env->NewStringUTF(dottedName) : nullptr;
    jobject found = name != nullptr ? env->CallStaticObjectMethod(lookup.classClass, lookup.forName,
                                                                  name, JNI_FALSE, loader)
                                    : nullptr;
    // Cleared before returning, so the caller learns of a throw only through false and can go on
    // using env.
    env->ExceptionClear();
    return found != nullptr;
}
