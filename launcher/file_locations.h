// Where a launch takes its bearings: the executable's folder becomes the
// current directory, and the configuration file lies beside the executable.
#pragma once

#include "launch_settings.h"
#include "path_separator.h"
#include "platform/platform.h"

// Every cut below follows the separator rule (path_separator.h) with the
// lead bytes of isLead: the ANSI code page's, unless a test gives others.

// The folder part of modulePath: cut at its last backslash or slash at
// position 1 or later; the whole path when there is none. Pure.
void deriveWorkingDirectory(const char* modulePath, char (&out)[pathBufferCapacity],
                            LeadByteTest isLead = isLeadByte);

// modulePath cut at its last full stop, cut once more when an underscore
// stands two bytes before that full stop (viewer_c.exe reads
// viewer.properties), with ".properties" appended. The full stop is sought
// at position 1 or later of the whole path (wholePath), or only within the
// file name and past its first byte (fileName: /opt/my.app/viewer reads
// /opt/my.app/viewer.properties, .viewer reads .viewer.properties). Pure.
void deriveConfigPath(const char* modulePath, ExtensionScope scope,
                      char (&out)[pathBufferCapacity], LeadByteTest isLead = isLeadByte);

// The same with this platform's scope: the file the launcher reads. Pure.
void deriveConfigPath(const char* modulePath, char (&out)[pathBufferCapacity]);

// Changes to the working directory, prints "Current directory: ..." and
// leaves the configuration path in g_pathBuffer. Cannot fail.
void locateLaunchFiles(const char* modulePath);
