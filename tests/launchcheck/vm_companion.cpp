// A library a VM needs beside itself, as a real VM needs its C runtime: it
// exports one function and needs nothing but the system's libraries.
#ifdef _WIN32
#define COMPANION_EXPORT __declspec(dllexport)
#else
#define COMPANION_EXPORT __attribute__((visibility("default")))
#endif

extern "C" COMPANION_EXPORT int companionMark()
{
    return 1;
}
