// One link of a chain of libraries, each needing the next (THIS_LINK and
// NEXT_LINK name the functions, from the build); the last needs none.
#ifdef _WIN32
#define LINK_EXPORT __declspec(dllexport)
#else
#define LINK_EXPORT __attribute__((visibility("default")))
#endif

#ifdef NEXT_LINK
extern "C" int NEXT_LINK();
#endif

extern "C" LINK_EXPORT int THIS_LINK()
{
#ifdef NEXT_LINK
    return NEXT_LINK() + 1;
#else
    return 1;
#endif
}
