// Stand-in for a library that a bundled VM brings in its own bin folder (its
// C runtime, say): the VM built with STANDIN_WITH_RUNTIME imports it, so the
// platform loader must find it before the VM library itself can load.
extern "C" __declspec(dllexport) const char* standinRuntimeName()
{
    return "standin_vm_runtime";
}
