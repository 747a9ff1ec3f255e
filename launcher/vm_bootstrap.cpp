#include "vm_bootstrap.h"

#include "launch_settings.h"
#include "library_path.h"
#include "platform/platform.h"
#include "vm_options.h"

JavaVM* g_javaVm;
JNIEnv* g_jniEnv;

StepStatus loadJvmLibrary(const char* path, const char* launcherFolder,
                          JvmEntryPoints& entryPoints)
{
    static char resolved[libraryPathCapacity];
    LibraryPathKind kind =
        resolveLibraryPath(path, joinsRelativeLibraryPaths() ? launcherFolder : "", resolved);
    // A bare name, found by the standard search or not at all, has no
    // folder of its own to look in; the launch check models the same rule.
    void* library = loadLibrary(resolved, kind != LibraryPathKind::bareName);
    if (library == nullptr)
        return stepFailed;
    entryPoints.createJavaVm =
        reinterpret_cast<CreateJavaVmFunction>(findSymbol(library, "JNI_CreateJavaVM"));
    entryPoints.getDefaultJavaVmInitArgs = reinterpret_cast<GetDefaultJavaVmInitArgsFunction>(
        findSymbol(library, "JNI_GetDefaultJavaVMInitArgs"));
    if (entryPoints.createJavaVm == nullptr || entryPoints.getDefaultJavaVmInitArgs == nullptr)
        return stepFailed;
    return stepOk;
}

StepStatus createJvm(const JvmEntryPoints& entryPoints)
{
    JavaVMOption records[maxVmOptions];
    buildVmOptions(records);
    // A VM started with a silently shortened option list is a wrong launch.
    if (g_vmInitArgs.nOptions > maxVmOptions)
        return stepFailed;
    jint result = entryPoints.createJavaVm(&g_javaVm, reinterpret_cast<void**>(&g_jniEnv),
                                           &g_vmInitArgs);
    if (result == JNI_OK)
        return stepOk;
    g_javaVm = nullptr;
    g_jniEnv = nullptr;
    // Only one byte reaches the sequence: a failure such as 256 must not read as 0.
    StepStatus status = static_cast<StepStatus>(result);
    return status != stepOk ? status : stepFailed;
}

void slashClassName(char* name)
{
    for (char* c = name; *c != '\0'; ++c) {
        if (*c == '.')
            *c = '/';
    }
}

StepStatus callMainClass()
{
    slashClassName(LaunchSettings::java_mainclass);
    jclass mainClass = g_jniEnv->FindClass(LaunchSettings::java_mainclass);
    if (mainClass == nullptr)
        return stepFailed;
    jmethodID main = g_jniEnv->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (main == nullptr)
        return stepFailed;
    // main receives null, never an argument array: the arguments went to the VM.
    g_jniEnv->CallStaticVoidMethod(mainClass, main, static_cast<jobject>(nullptr));
    return stepOk;
}

StepStatus destroyJvm()
{
    if (g_javaVm != nullptr)
        g_javaVm->DestroyJavaVM();
    return stepOk;
}
