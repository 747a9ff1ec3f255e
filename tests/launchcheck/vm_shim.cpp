// A VM library in name only: it exports neither invocation function itself
// and needs the library that does. dlsym on its handle still finds them.
extern "C" __attribute__((visibility("default"))) int vmShimMark()
{
    return 1;
}
