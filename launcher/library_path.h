// Which file the launcher asks the loader for, given java_jvmpath. On
// Windows a relative path with folders is taken against the launcher's own
// folder, so that only the bundled file can load: the loader itself would
// search for it along its whole search order, PATH included.
#pragma once

#include <cstddef>

#include "launch_settings.h"
#include "path_separator.h"

// Room for the launcher's folder, a separator and the whole configured value.
constexpr std::size_t libraryPathCapacity = modulePathCapacity + LaunchSettings::jvmPathCapacity;

enum class LibraryPathKind {
    bareName,      // no folder in it: the loader's standard search, as before
    asConfigured,  // full, rooted or drive-relative: handed over unchanged
    inLauncherFolder,  // relative with folders: joined to the launcher's folder
};

// What kind of path configured is, its separators found by the separator
// rule with isLead's lead bytes. Pure.
LibraryPathKind libraryPathKind(const char* configured, LeadByteTest isLead = isLeadByte);

// The path to load into out: launcherFolder, one backslash and configured
// for a relative path with folders (configured alone when launcherFolder is
// empty), configured unchanged otherwise. Pure; every result fits.
LibraryPathKind resolveLibraryPath(const char* configured, const char* launcherFolder,
                                   char (&out)[libraryPathCapacity],
                                   LeadByteTest isLead = isLeadByte);
