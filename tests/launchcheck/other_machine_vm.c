/* A VM library of another machine (aarch64) with the invocation exports:
   the same ELF class as an x86-64 launcher, which the loader still refuses.
   Built without a C library, so that it needs nothing of that machine. */
int JNI_CreateJavaVM(void** vm, void** env, void* args)
{
    (void)vm;
    (void)env;
    (void)args;
    return -1;
}

int JNI_GetDefaultJavaVMInitArgs(void* args)
{
    (void)args;
    return -1;
}
