// The floor of a launch: load the VM library, create the VM with the option
// words given, run the main class's static main with a null argument, and
// destroy the VM. No configuration file, no path work, no output of its own,
// so whatever a launcher costs beyond this is the launcher's.
//
//   jvm_floor LIBRARY SLASHED_CLASS [OPTION...]
#include <jni.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

typedef jint(JNICALL* CreateJavaVm)(JavaVM**, void**, void*);

void* findEntryPoints(const char* library, CreateJavaVm& create)
{
#ifdef _WIN32
    HMODULE handle = LoadLibraryA(library);
    if (handle == nullptr)
        return nullptr;
    create = reinterpret_cast<CreateJavaVm>(
        reinterpret_cast<void*>(GetProcAddress(handle, "JNI_CreateJavaVM")));
    // Looked up like the launcher does, though never called.
    void* defaults = reinterpret_cast<void*>(GetProcAddress(handle, "JNI_GetDefaultJavaVMInitArgs"));
#else
    void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr)
        return nullptr;
    create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
    void* defaults = dlsym(handle, "JNI_GetDefaultJavaVMInitArgs");
#endif
    return create != nullptr ? defaults : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: jvm_floor LIBRARY SLASHED_CLASS [OPTION...]\n");
        return 64;
    }
    CreateJavaVm create = nullptr;
    if (findEntryPoints(argv[1], create) == nullptr)
        return 2;
    JavaVMOption options[128] = {};
    int count = 0;
    for (int i = 3; i < argc && count < 128; ++i)
        options[count++].optionString = argv[i];
    JavaVMInitArgs initArgs = {};
    initArgs.version = JNI_VERSION_1_4;
    initArgs.nOptions = count;
    initArgs.options = options;
    initArgs.ignoreUnrecognized = JNI_TRUE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &initArgs) != JNI_OK)
        return 3;
    jclass mainClass = env->FindClass(argv[2]);
    if (mainClass == nullptr)
        return 4;
    jmethodID main = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (main == nullptr)
        return 4;
    env->CallStaticVoidMethod(mainClass, main, static_cast<jobject>(nullptr));
    vm->DestroyJavaVM();
    return 0;
}
