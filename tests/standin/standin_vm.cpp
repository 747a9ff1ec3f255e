// Stand-in Java VM library: the invocation exports and the few JNI calls a
// launcher makes, each reported on standard output byte for byte, so a test
// sees exactly what reached the VM.
//
// Report lines, in call order:
//   JNI_CreateJavaVM version=0x00010004 nOptions=N ignoreUnrecognized=1
//   option [bytes]                     one per record; \xNN for bytes outside
//                                      0x20..0x7E and for \ and ]
//   refused with R                     when told to refuse (see below)
//   FindClass [name]
//   GetStaticMethodID [name] [descriptor]
//   CallStaticVoidMethod argument=null|non-null
//   ExceptionCheck                     answered false: main ran to its end
//   DestroyJavaVM
// When main throws (STANDIN_VM_THROW), the launcher's look at the exception
// in between: ExceptionOccurred, ExceptionClear, GetMethodID [name],
// CallObjectMethod, GetStringLength, GetStringRegion start=S length=L,
// Throw, ExceptionDescribe.
// A line starting "unexpected:" reports a call that no launcher should make.
//
// Told through the environment, never through the launcher:
//   STANDIN_VM_CREATE_RESULT=R   JNI_CreateJavaVM returns R (R != 0)
//   STANDIN_VM_LACK=class|main   FindClass / GetStaticMethodID return null
//   STANDIN_VM_THROW=N           main throws an exception whose toString() is
//                                N UTF-16 units long; this VM has no Thread
//                                class, so no handler can take it
//   STANDIN_VM_FAULT=WHERE:HOW   the VM faults inside JNI_CreateJavaVM
//                                (WHERE create, after its report lines) or
//                                main (WHERE main): HOW null writes through a
//                                null pointer, stack recurses without end;
//                                nothing of this VM handles the fault
// Built with STANDIN_WITHOUT_CREATE or STANDIN_WITHOUT_DEFAULTS, the library
// lacks that export. Built with STANDIN_WITH_RUNTIME (Windows), it imports
// standin_vm_runtime.dll, as a bundled jvm.dll imports the C runtime beside
// it, and JNI_CreateJavaVM first reports "runtime standin_vm_runtime".
#define _JNI_IMPLEMENTATION_
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

#ifdef STANDIN_WITH_RUNTIME
extern "C" __declspec(dllimport) const char* standinRuntimeName();
#endif

namespace {

// Defined below, once their function tables exist.
extern JNIEnv_ env;
extern JavaVM_ vm;
// Handles this VM gives out; anything else handed back is a launcher fault.
char classObject;
char methodObject;
char throwableObject;
char stringObject;
int destroyCount;
// The exception main left pending, when told to throw.
bool pending;

#ifdef _WIN32
DWORD creatingThread;
DWORD currentThread() { return GetCurrentThreadId(); }
#else
pthread_t creatingThread;
pthread_t currentThread() { return pthread_self(); }
#endif

// Unbuffered, so lines interleave with the launcher's flushed output in order.
void report(const std::string& line)
{
    std::string text = line + "\n";
#ifdef _WIN32
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
#else
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
#endif
}

std::string bracketed(const char* bytes)
{
    if (bytes == nullptr)
        return "(null)";
    std::string text = "[";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p; ++p) {
        if (*p < 0x20 || *p > 0x7E || *p == '\\' || *p == ']') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", *p);
            text += escaped;
        } else {
            text += static_cast<char>(*p);
        }
    }
    return text + "]";
}

std::string setting(const char* name)
{
#ifdef _WIN32
    char value[256];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? value : "";
#endif
}

// Deep enough for any stack a thread can have.
int recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return depth <= 0 ? frame[0] : recurse(depth - 1) + frame[0];
}

// Faults as told, where told; returns when not told to fault there.
void faultIfTold(const char* where)
{
    const std::string told = setting("STANDIN_VM_FAULT");
    if (told == std::string(where) + ":null") {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (told == std::string(where) + ":stack") {
        report("recursed " + std::to_string(recurse(0x7FFFFFFF)));
    }
}

void checkCall(JNIEnv* calledEnv, const char* what)
{
    if (calledEnv != &env)
        report(std::string("unexpected: ") + what + " on an environment this VM never gave out");
    if (currentThread() != creatingThread)
        report(std::string("unexpected: ") + what + " from a thread other than the creating one");
}

jclass JNICALL findClass(JNIEnv* calledEnv, const char* name)
{
    checkCall(calledEnv, "FindClass");
    report("FindClass " + bracketed(name));
    if (setting("STANDIN_VM_LACK") == "class")
        return nullptr;
    if (!setting("STANDIN_VM_THROW").empty() && std::strcmp(name, "java/lang/Thread") == 0)
        return nullptr;
    return reinterpret_cast<jclass>(&classObject);
}

jmethodID JNICALL getStaticMethodId(JNIEnv* calledEnv, jclass cls, const char* name,
                                    const char* descriptor)
{
    checkCall(calledEnv, "GetStaticMethodID");
    if (cls != reinterpret_cast<jclass>(&classObject))
        report("unexpected: GetStaticMethodID on a class this VM never gave out");
    report("GetStaticMethodID " + bracketed(name) + " " + bracketed(descriptor));
    if (setting("STANDIN_VM_LACK") == "main")
        return nullptr;
    return reinterpret_cast<jmethodID>(&methodObject);
}

void reportStaticVoidCall(JNIEnv* calledEnv, jclass cls, jmethodID method, jobject argument)
{
    pending = !setting("STANDIN_VM_THROW").empty();
    checkCall(calledEnv, "CallStaticVoidMethod");
    if (cls != reinterpret_cast<jclass>(&classObject) ||
        method != reinterpret_cast<jmethodID>(&methodObject))
        report("unexpected: CallStaticVoidMethod on a class or method this VM never gave out");
    report(std::string("CallStaticVoidMethod argument=") + (argument ? "non-null" : "null"));
    faultIfTold("main");
}

// main(String[]) takes exactly one reference.
void JNICALL callStaticVoidMethodV(JNIEnv* calledEnv, jclass cls, jmethodID method, va_list args)
{
    reportStaticVoidCall(calledEnv, cls, method, va_arg(args, jobject));
}

void JNICALL callStaticVoidMethod(JNIEnv* calledEnv, jclass cls, jmethodID method, ...)
{
    va_list args;
    va_start(args, method);
    reportStaticVoidCall(calledEnv, cls, method, va_arg(args, jobject));
    va_end(args);
}

// main throws only when told to: the real VMs show what a thrown exception
// does; this shows what the launcher's buffers make of one.
jboolean JNICALL exceptionCheck(JNIEnv* calledEnv)
{
    checkCall(calledEnv, "ExceptionCheck");
    report("ExceptionCheck");
    return pending ? JNI_TRUE : JNI_FALSE;
}

jthrowable JNICALL exceptionOccurred(JNIEnv* calledEnv)
{
    checkCall(calledEnv, "ExceptionOccurred");
    report("ExceptionOccurred");
    return pending ? reinterpret_cast<jthrowable>(&throwableObject) : nullptr;
}

void JNICALL exceptionClear(JNIEnv* calledEnv)
{
    checkCall(calledEnv, "ExceptionClear");
    report("ExceptionClear");
    pending = false;
}

jint JNICALL throwAgain(JNIEnv* calledEnv, jthrowable thrown)
{
    checkCall(calledEnv, "Throw");
    report("Throw");
    if (thrown != reinterpret_cast<jthrowable>(&throwableObject))
        report("unexpected: Throw of an object this VM never gave out");
    pending = true;
    return JNI_OK;
}

// Describing clears the exception, as the JNI specification says.
void JNICALL exceptionDescribe(JNIEnv* calledEnv)
{
    checkCall(calledEnv, "ExceptionDescribe");
    report("ExceptionDescribe");
    pending = false;
}

jmethodID JNICALL getMethodId(JNIEnv* calledEnv, jclass cls, const char* name, const char*)
{
    checkCall(calledEnv, "GetMethodID");
    if (cls != reinterpret_cast<jclass>(&classObject))
        report("unexpected: GetMethodID on a class this VM never gave out");
    report("GetMethodID " + bracketed(name));
    return reinterpret_cast<jmethodID>(&methodObject);
}

// Throwable.toString(): the only instance method a launcher calls.
jobject JNICALL callObjectMethodV(JNIEnv* calledEnv, jobject object, jmethodID, va_list)
{
    checkCall(calledEnv, "CallObjectMethod");
    report("CallObjectMethod");
    if (object != reinterpret_cast<jobject>(&throwableObject))
        report("unexpected: CallObjectMethod on an object this VM never gave out");
    return reinterpret_cast<jobject>(&stringObject);
}

jsize thrownTextLength()
{
    return static_cast<jsize>(std::strtol(setting("STANDIN_VM_THROW").c_str(), nullptr, 10));
}

jsize JNICALL getStringLength(JNIEnv* calledEnv, jstring text)
{
    checkCall(calledEnv, "GetStringLength");
    report("GetStringLength");
    if (text != reinterpret_cast<jstring>(&stringObject))
        report("unexpected: GetStringLength of a string this VM never gave out");
    return thrownTextLength();
}

// Writes every unit asked for, so that the sanitizers see a buffer too short.
void JNICALL getStringRegion(JNIEnv* calledEnv, jstring, jsize start, jsize length, jchar* units)
{
    checkCall(calledEnv, "GetStringRegion");
    report("GetStringRegion start=" + std::to_string(static_cast<long>(start)) +
           " length=" + std::to_string(static_cast<long>(length)));
    if (start < 0 || length < 0 || start + length > thrownTextLength()) {
        report("unexpected: GetStringRegion outside the string");
        return;
    }
    for (jsize i = 0; i < length; ++i)
        units[i] = static_cast<jchar>('a' + (start + i) % 26);
}

jint JNICALL destroyJavaVm(JavaVM* calledVm)
{
    if (calledVm != &vm)
        report("unexpected: DestroyJavaVM on a VM this library never created");
    if (currentThread() != creatingThread)
        report("unexpected: DestroyJavaVM from a thread other than the creating one");
    if (++destroyCount > 1)
        report("unexpected: DestroyJavaVM called again");
    report("DestroyJavaVM");
    return JNI_OK;
}

// Only the entries a launcher calls are filled: any other call crashes.
// jni.h's C++ CallStaticVoidMethod goes through the va_list entry; C code
// would call the variadic one.
JNINativeInterface_ makeEnvTable()
{
    JNINativeInterface_ table = {};
    table.FindClass = findClass;
    table.GetStaticMethodID = getStaticMethodId;
    table.CallStaticVoidMethod = callStaticVoidMethod;
    table.CallStaticVoidMethodV = callStaticVoidMethodV;
    table.ExceptionCheck = exceptionCheck;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionClear = exceptionClear;
    table.ExceptionDescribe = exceptionDescribe;
    table.Throw = throwAgain;
    table.GetMethodID = getMethodId;
    table.CallObjectMethodV = callObjectMethodV;
    table.GetStringLength = getStringLength;
    table.GetStringRegion = getStringRegion;
    return table;
}

JNIInvokeInterface_ makeVmTable()
{
    JNIInvokeInterface_ table = {};
    table.DestroyJavaVM = destroyJavaVm;
    return table;
}

const JNINativeInterface_ envTable = makeEnvTable();
const JNIInvokeInterface_ vmTable = makeVmTable();
JNIEnv_ env = {&envTable};
JavaVM_ vm = {&vmTable};

}  // namespace

extern "C" {

#ifndef STANDIN_WITHOUT_CREATE
JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* initArgs)
{
    creatingThread = currentThread();
#ifdef STANDIN_WITH_RUNTIME
    report(std::string("runtime ") + standinRuntimeName());
#endif

    if (pvm == nullptr || penv == nullptr || initArgs == nullptr) {
        report("unexpected: JNI_CreateJavaVM without somewhere to put the VM, or without arguments");
        return JNI_ERR;
    }
    const JavaVMInitArgs* args = static_cast<const JavaVMInitArgs*>(initArgs);
    char header[128];
    std::snprintf(header, sizeof header, "JNI_CreateJavaVM version=0x%08lX nOptions=%ld ignoreUnrecognized=%d",
                  static_cast<unsigned long>(args->version), static_cast<long>(args->nOptions),
                  static_cast<int>(args->ignoreUnrecognized));
    report(header);
    if (args->options == nullptr)
        report("unexpected: options is null");
    for (jint i = 0; args->options != nullptr && i < args->nOptions; ++i) {
        const JavaVMOption& option = args->options[i];
        report("option " + bracketed(option.optionString) +
               (option.extraInfo ? " extraInfo=non-null" : ""));
    }

    // Refusing still fills both pointers, as a careless VM might: a launcher
    // that went on with them would show up in the report.
    *pvm = &vm;
    *penv = &env;
    faultIfTold("create");
    std::string refusal = setting("STANDIN_VM_CREATE_RESULT");
    if (!refusal.empty()) {
        jint result = static_cast<jint>(std::strtol(refusal.c_str(), nullptr, 10));
        report("refused with " + std::to_string(static_cast<long>(result)));
        return result;
    }
    return JNI_OK;
}
#endif

#ifndef STANDIN_WITHOUT_DEFAULTS
JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void*)
{
    report("unexpected: JNI_GetDefaultJavaVMInitArgs called");
    return JNI_ERR;
}
#endif

}  // extern "C"
