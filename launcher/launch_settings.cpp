#include "launch_settings.h"

namespace LaunchSettings {
char java_jvmpath[jvmPathCapacity];
char java_options[optionsCapacity];
char java_mainclass[mainClassCapacity];
}  // namespace LaunchSettings

char g_pathBuffer[pathBufferCapacity];
