#include "vm_options.h"

#include <cstring>

#include "launch_settings.h"

JavaVMInitArgs g_vmInitArgs;

int splitVmOptions(char* text, JavaVMOption* records, int capacity)
{
    std::memset(records, 0, sizeof *records * static_cast<std::size_t>(capacity));
    std::size_t length = std::strlen(text);
    bool inQuotes = false;
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\'' || c == '"')
            inQuotes = !inQuotes;
        if ((c == ' ' || c == '\t') && !inQuotes) {
            text[i] = '\0';
            continue;
        }
        // The text held no NUL before its end, so a NUL behind this byte is
        // a separator written by this scan.
        if (i == 0 || text[i - 1] == '\0') {
            if (count < capacity)
                records[count].optionString = text + i;
            ++count;
        }
    }
    return count;
}

void buildVmOptions(JavaVMOption (&records)[maxVmOptions])
{
    int count = splitVmOptions(LaunchSettings::java_options, records, maxVmOptions);
    g_vmInitArgs.version = JNI_VERSION_1_4;
    g_vmInitArgs.nOptions = count;
    g_vmInitArgs.options = records;
    g_vmInitArgs.ignoreUnrecognized = JNI_TRUE;
}
