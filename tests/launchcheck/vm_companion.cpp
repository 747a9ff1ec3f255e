// A library a VM needs beside itself, as a real VM needs its C runtime: it
// exports one function and needs nothing but the system's libraries.
#ifdef _WIN32
#define COMPANION_EXPORT __declspec(dllexport)
#else
#define COMPANION_EXPORT __attribute__((visibility("default")))
#endif

// Built with COMPANION_WITHOUT_MARK: an older companion under the same name
// that lacks the function the VM imports.
#ifdef COMPANION_WITHOUT_MARK
extern "C" COMPANION_EXPORT int companionOtherMark()
#else
extern "C" COMPANION_EXPORT int companionMark()
#endif
{
    return 1;
}
