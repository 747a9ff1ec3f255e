// Measured with HotSpot 17 through JNI_CreateJavaVM: JAVA_TOOL_OPTIONS and
// _JAVA_OPTIONS are read by the VM itself; JDK_JAVA_OPTIONS only by the
// java command, so it never reaches the launcher's VM and is not listed.
#include "environment_options.h"

namespace {

const char* const g_names[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"};
constexpr int g_count = sizeof g_names / sizeof g_names[0];

}  // namespace

int environmentOptionCount()
{
    return g_count;
}

const char* environmentOptionName(int index)
{
    return index >= 0 && index < g_count ? g_names[index] : "";
}

const char* environmentOptionReason()
{
    return "options from the environment, not reviewed here: the VM takes them as it starts "
           "(an agent named there runs its premain)";
}
