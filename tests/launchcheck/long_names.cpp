// A library exporting functions of long names, as C++ libraries do: the
// names come from the build (LONG_NAME and LONGER_NAME).
extern "C" __declspec(dllexport) int LONG_NAME()
{
    return 1;
}

extern "C" __declspec(dllexport) int LONGER_NAME()
{
    return 2;
}
