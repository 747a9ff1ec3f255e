// Linked into a stand-in VM library, this imports psapi.dll, which Windows
// lists among its known DLLs.
#define PSAPI_VERSION 1
#include <windows.h>
#include <psapi.h>

namespace {

int psapiMark()
{
    char name[MAX_PATH];
    return static_cast<int>(GetModuleBaseNameA(GetCurrentProcess(), nullptr, name, sizeof name));
}

}  // namespace

extern int standinPsapiMark;
int standinPsapiMark = psapiMark();
