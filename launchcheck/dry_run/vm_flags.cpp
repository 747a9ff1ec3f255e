#include "vm_flags.h"

#include <cstring>

#include "dry_run_records.h"
#include "java_lookup.h"
#include "launch_settings.h"
#include "vm_options.h"

namespace {

constexpr int wordCapacity = (LaunchSettings::optionsCapacity + 1) / 2;

JavaVMOption g_words[wordCapacity];
char g_unknown[LaunchSettings::optionsCapacity];
char g_name[LaunchSettings::optionsCapacity];

// The bean that answers for the VM's flags, or null.
jobject diagnosticBean(JNIEnv* env, jmethodID& getVmOption)
{
    jclass beanClass = env->FindClass("com/sun/management/HotSpotDiagnosticMXBean");
    jclass factory = env->FindClass("java/lang/management/ManagementFactory");
    if (beanClass == nullptr || factory == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID platformBean = env->GetStaticMethodID(
        factory, "getPlatformMXBean",
        "(Ljava/lang/Class;)Ljava/lang/management/PlatformManagedObject;");
    getVmOption = env->GetMethodID(beanClass, "getVMOption",
                                   "(Ljava/lang/String;)Lcom/sun/management/VMOption;");
    if (platformBean == nullptr || getVmOption == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject bean = env->CallStaticObjectMethod(factory, platformBean, beanClass);
    if (env->ExceptionOccurred() != nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    return bean;
}

// -XX:+Name, -XX:-Name and -XX:Name=value all name Name.
const char* flagName(const char* word)
{
    const char* name = word + 4;
    if (*name == '+' || *name == '-')
        ++name;
    std::size_t length = std::strcspn(name, "=");
    std::memcpy(g_name, name, length);
    g_name[length] = '\0';
    return g_name;
}

void append(const char* word)
{
    std::size_t used = std::strlen(g_unknown);
    std::size_t length = std::strlen(word);
    if (used + length + 2 > sizeof g_unknown)
        return;
    if (used > 0)
        g_unknown[used++] = ' ';
    std::memcpy(g_unknown + used, word, length + 1);
}

}  // namespace

void recordUnknownFlags(JNIEnv* env, char* optionText)
{
    if (!jniTableComplete(env))
        return;
    int count = splitVmOptions(optionText, g_words, wordCapacity);
    bool anyFlag = false;
    for (int i = 0; i < count && i < wordCapacity && !anyFlag; ++i)
        anyFlag = std::strncmp(g_words[i].optionString, "-XX:", 4) == 0;
    if (!anyFlag)
        return;
    jmethodID getVmOption = nullptr;
    jobject bean = diagnosticBean(env, getVmOption);
    if (bean == nullptr)
        return;
    g_unknown[0] = '\0';
    for (int i = 0; i < count && i < wordCapacity; ++i) {
        const char* word = g_words[i].optionString;
        if (std::strncmp(word, "-XX:", 4) != 0)
            continue;
        const char* name = flagName(word);
        // Settings files, not flags; the VM reads them itself.
        if (std::strcmp(name, "Flags") == 0 || std::strcmp(name, "VMOptionsFile") == 0)
            continue;
        jstring text = env->NewStringUTF(name);
        if (text == nullptr) {
            env->ExceptionClear();
            continue;
        }
        env->CallObjectMethod(bean, getVmOption, text);
        // IllegalArgumentException: no such flag.
        if (env->ExceptionOccurred() != nullptr) {
            env->ExceptionClear();
            append(word);
        }
        env->DeleteLocalRef(text);
    }
    writeRecord(g_unknown[0] != '\0' ? "unknown flags" : "flags checked",
                g_unknown[0] != '\0' ? g_unknown : "all known to the VM");
}
