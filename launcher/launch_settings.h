// Process-wide launch state: the three configured values and the path buffer.
//
// The values are filled once by loadJvmArguments and then changed in place:
// arguments are appended to java_options, which is later split into the VM's
// option words; the dots of java_mainclass become slashes. Nothing is freed.
#pragma once

#include <cstddef>

namespace LaunchSettings {
constexpr std::size_t jvmPathCapacity = 1024;
constexpr std::size_t optionsCapacity = 4096;
constexpr std::size_t mainClassCapacity = 1024;

extern char java_jvmpath[jvmPathCapacity];
extern char java_options[optionsCapacity];
extern char java_mainclass[mainClassCapacity];
}  // namespace LaunchSettings

// Holds the working directory for a moment, then the configuration path for
// the rest of the process.
constexpr std::size_t pathBufferCapacity = 1024;
extern char g_pathBuffer[pathBufferCapacity];

// The executable's path as the platform reports it: 511 bytes and the NUL.
constexpr std::size_t modulePathCapacity = 512;
