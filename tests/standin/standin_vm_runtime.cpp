// Stand-in for a library that a bundled VM brings in its own bin folder (its
// C runtime, say): the VM built with STANDIN_WITH_RUNTIME imports it, so the
// platform loader must find it before the VM library itself can load. It
// names the folder it was loaded from (UTF-8), so a test sees which copy the
// loader took.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) const char* standinRuntimeName()
{
    static std::string name;
    HMODULE self = nullptr;
    static wchar_t path[32768];
    static char bytes[sizeof path * 2];
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&standinRuntimeName), &self) ||
        GetModuleFileNameW(self, path, 32768) == 0 ||
        WideCharToMultiByte(CP_UTF8, 0, path, -1, bytes, sizeof bytes, nullptr, nullptr) <= 0)
        return "standin_vm_runtime from an unknown folder";
    std::string file = bytes;
    std::string folder = file.substr(0, file.find_last_of('\\'));
    name = "standin_vm_runtime from " + folder.substr(folder.find_last_of('\\') + 1);
    return name.c_str();
}
