#include "main_class_hint.h"

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "jar_manifest.h"
#include "launch_settings.h"
#include "platform/check_files.h"
#include "report.h"
#include "warnings.h"

namespace {

constexpr std::size_t shownCapacity = 200;

JarManifest g_manifest;
char g_entry[LaunchSettings::optionsCapacity];
// The jars looked in, as the last line names them.
char g_lookedIn[512];
char g_firstLine[3 * shownCapacity + 64];
int g_read;
int g_naming;

void appendLookedIn(const char* shown)
{
    std::size_t used = std::strlen(g_lookedIn);
    std::snprintf(g_lookedIn + used, sizeof g_lookedIn - used, "%s%s", used > 0 ? ", " : "", shown);
}

// One entry: read as a jar when it is a file.
void readEntry(const char* entry, std::size_t length)
{
    std::memcpy(g_entry, entry, length);
    g_entry[length] = '\0';
    if (length == 0 || probePath(g_entry) != PathKind::file)
        return;
    ByteSource source;
    if (!openFileSource(g_entry, source))
        return;
    g_manifest = {};
    JarRead read = readJarManifest(source, g_manifest);
    closeFileSource(source);
    char shown[shownCapacity];
    escapeInto(g_entry, length, shown, sizeof shown);
    char label[shownCapacity + 32];
    std::snprintf(label, sizeof label, "%s, its manifest's Main-Class", shown);
    if (read != JarRead::ok && read != JarRead::noManifest) {
        std::snprintf(label, sizeof label, "%s", shown);
        reportFact(label, jarReadText(read));
        return;
    }
    ++g_read;
    appendLookedIn(shown);
    if (g_manifest.mainClass[0] == '\0') {
        reportFact(label, read == JarRead::noManifest ? "none (no manifest)" : "none");
        return;
    }
    reportBracketed(label, g_manifest.mainClass);
    char mainClass[shownCapacity];
    escapeInto(g_manifest.mainClass, std::strlen(g_manifest.mainClass), mainClass, sizeof mainClass);
    char line[shownCapacity + 64];
    std::snprintf(line, sizeof line, "  write instead: java_mainclass=%s", mainClass);
    reportNote(line);
    if (g_naming++ == 0)
        std::snprintf(g_firstLine, sizeof g_firstLine, "%s names Main-Class %s: write java_mainclass=%s",
                      shown, mainClass, mainClass);
}

}  // namespace

void reportMainClassHint(const char* classPath, char separator, char* why, std::size_t capacity)
{
    g_lookedIn[0] = '\0';
    g_read = 0;
    g_naming = 0;
    bool heading = false;
    for (const char* at = classPath;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (length < sizeof g_entry) {
            std::memcpy(g_entry, at, length);
            g_entry[length] = '\0';
            if (!heading && length > 0 && probePath(g_entry) == PathKind::file) {
                reportHeading("Main-Class of the jars on the class path");
                heading = true;
            }
            readEntry(at, length);
        }
        if (end == nullptr)
            break;
        at = end + 1;
    }
    if (g_read == 0)
        return;
    std::size_t used = std::strlen(why);
    if (g_naming == 0) {
        reportNote("no jar on the class path names a Main-Class");
        std::snprintf(why + used, capacity - used, "; no jar on it names a Main-Class (looked in %s)",
                      g_lookedIn);
    } else if (g_naming == 1) {
        std::snprintf(why + used, capacity - used, "; %s", g_firstLine);
    } else {
        std::snprintf(why + used, capacity - used, "; %d jars on it name a Main-Class, the first: %s",
                      g_naming, g_firstLine);
    }
}
