/*
 * Walks the class path entry by entry, collects what each jar or folder says about the main class,
 * and then puts one conclusion into the status's reason. readEntry does the collecting: it reads a
 * jar's manifest or probes a folder for the class's file, reports as it goes, and counts holders,
 * stale manifests and other class names in the globals. reportMainClassHint resets those counts,
 * runs the walk and picks the strongest finding: a holder first, then a stale manifest, then names
 * to write instead. The globals make it one call at a time.
 */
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
// Filled by the walk and again by readEntry, each time with a terminated copy of the entry, since
// the class path itself has separators where the probes need a NUL.
char g_entry[LaunchSettings::optionsCapacity];
// The jars looked in, as the last line names them.
char g_lookedIn[512];
// Room for three shown names, as the jar appears once in the line and its class twice.
char g_firstLine[3 * shownCapacity + 64];
int g_read;
// Jars that name a class other than the one written; one naming the same class counts as a holder
// or as stale.
int g_naming;
// Borrowed from the caller for the length of one call.
const char* g_mainClass;
const char* g_workingDirectory;
// The first entry holding the class written, and whether the VM reads it
// through a path beyond ASCII in the ANSI code page.
char g_holder[shownCapacity + 64];
int g_holding;
bool g_holderLossy;
// Jars whose Main-Class is the class written, though they lack its file.
int g_stale;
char g_staleLine[3 * shownCapacity + 64];

bool beyondAscii(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast matters where char is signed: there a byte such as 0xC3 is negative and would
        // fail the comparison.
        if (static_cast<unsigned char>(*c) >= 0x80)
            return true;
    }
    return false;
}

// The VM reads a relative entry through the working directory.
bool readThroughLossyPath(const char* entry)
{
    if (!launcherPathsInAnsi())
        return false;
    // A drive letter counts as absolute through its colon; entry[1] is read only once entry[0] is
    // known not to be the end.
    const bool absolute = entry[0] == '/' || entry[0] == '\\' || (entry[0] != '\0' && entry[1] == ':');
    return beyondAscii(entry) || (!absolute && beyondAscii(g_workingDirectory));
}

void noteHolder(const char* entry, const char* how)
{
    // Every holder is counted, but the text and the code page question belong to the first, the
    // one nearest the front of the class path.
    if (g_holding++ > 0)
        return;
    char shown[shownCapacity];
    escapeInto(entry, std::strlen(entry), shown, sizeof shown);
    std::snprintf(g_holder, sizeof g_holder, "%s holds it (%s)", shown, how);
    g_holderLossy = readThroughLossyPath(entry);
}

// A folder entry holding the class's file, as the VM would find it.
void probeFolder(const char* entry)
{
    // The 8 bytes beyond the class name take ".class" and the terminator.
    char name[LaunchSettings::mainClassCapacity + 8];
    char file[LaunchSettings::optionsCapacity + sizeof name + 8];
    if (!classFileName(g_mainClass, name, sizeof name))
        return;
    int length = std::snprintf(file, sizeof file, "%s/%s", entry, name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof file)
        return;
    if (probePath(file) == PathKind::file)
        noteHolder(entry, "the class's file below it");
}

void appendLookedIn(const char* shown)
{
    std::size_t used = std::strlen(g_lookedIn);
    std::snprintf(g_lookedIn + used, sizeof g_lookedIn - used, "%s%s", used > 0 ? ", " : "", shown);
}

// One entry: read as a jar when it is a file.
void readEntry(const char* entry, std::size_t length)
{
    // length must be below the size of g_entry; the walk leaves out longer entries before it
    // calls.
    std::memcpy(g_entry, entry, length);
    g_entry[length] = '\0';
    if (length > 0 && probePath(g_entry) == PathKind::folder)
        probeFolder(g_entry);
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
    // A jar without a manifest goes on as a jar that names no class. The other failures are
    // reported with their reason and stay out of g_read, so the closing line does not claim that
    // such a jar was looked in.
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
    // Compared byte for byte: a manifest's "a.b.C" and a written "a/b/C" count as different names.
    if (std::strcmp(g_manifest.mainClass, g_mainClass) == 0) {
        // Already written: nothing to write instead, whether the jar holds it or not.
        char file[LaunchSettings::mainClassCapacity + 8];
        ByteSource jar;
        bool holds = false;
        // Naming the class proves nothing about holding it, so the jar is opened again to look for
        // the file in its directory.
        if (classFileName(g_mainClass, file, sizeof file) && openFileSource(g_entry, jar)) {
            holds = jarHoldsEntry(jar, file);
            closeFileSource(jar);
        }
        if (holds) {
            reportNote("  the class java_mainclass names: this jar holds it");
            noteHolder(g_entry, "its manifest's Main-Class");
        } else {
            reportNote("  the class java_mainclass names, but the jar holds no file of it (a stale");
            reportNote("  manifest, or the class left out of the jar)");
            // Only the first stale jar gets the sentence that may end up in the reason.
            if (g_stale++ == 0) {
                char written[shownCapacity];
                escapeInto(g_mainClass, std::strlen(g_mainClass), written, sizeof written);
                std::snprintf(g_staleLine, sizeof g_staleLine,
                              "%s names Main-Class %s, the class written, but holds no file of it",
                              shown, written);
            }
        }
        return;
    }
    char mainClass[shownCapacity];
    escapeInto(g_manifest.mainClass, std::strlen(g_manifest.mainClass), mainClass, sizeof mainClass);
    char line[shownCapacity + 64];
    std::snprintf(line, sizeof line, "  write instead: java_mainclass=%s", mainClass);
    reportNote(line);
    // The first jar's advice is kept for the reason; later ones are only counted, and their lines
    // stand in the report.
    if (g_naming++ == 0)
        std::snprintf(g_firstLine, sizeof g_firstLine, "%s names Main-Class %s: write java_mainclass=%s",
                      shown, mainClass, mainClass);
}

}  // namespace

void reportMainClassHint(const char* classPath, char separator, const char* mainClass,
                         const char* workingDirectory, char* why, std::size_t capacity)
{
    // The kept sentences need no reset, because each is read only while its own count is above
    // zero.
    g_lookedIn[0] = '\0';
    g_read = 0;
    g_naming = 0;
    g_holding = 0;
    g_holderLossy = false;
    g_stale = 0;
    g_mainClass = mainClass;
    g_workingDirectory = workingDirectory;
    bool heading = false;
    for (const char* at = classPath;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        // An entry too long for the buffer is passed over without a line.
        if (length < sizeof g_entry) {
            std::memcpy(g_entry, at, length);
            g_entry[length] = '\0';
            // Printed once, ahead of the first entry that is a file, so a class path of folders
            // alone gets no heading about jars.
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
    // why must come in terminated; the conclusion is written behind its present text and cut at
    // capacity.
    std::size_t used = std::strlen(why);
    if (g_holding > 0 && g_holderLossy) {
        // The holder may be a folder, in which case the walk printed no heading for these notes to
        // stand under.
        if (!heading)
            reportHeading("The main class on the class path");
        // The working directory is the launcher's folder.
        static char folder[3 * 32768];
        // When the path cannot be put into report form, an escaped copy held to shownCapacity
        // takes its place.
        if (!pathReportText(workingDirectory, folder, sizeof folder))
            escapeInto(workingDirectory, std::strlen(workingDirectory), folder, shownCapacity);
        reportNote("the launcher's folder is named with letters beyond ASCII, which the launcher");
        reportNote("  hands the VM in the machine's ANSI code page: a VM that reads paths as UTF-8");
        reportNote("  (the Windows test VM does) then finds nothing on the class path; stamp the");
        reportNote("  launchers with a manifest that chooses the UTF-8 code page (recommended.manifest");
        reportNote("  with its UTF-8 lines turned on: launchstamp --manifest)");
        std::snprintf(why + used, capacity - used,
                      "; %s, but the folder's name (%s) holds letters beyond ASCII, which the VM "
                      "cannot read its class path through in the ANSI code page: stamp the "
                      "launchers with a manifest that chooses the UTF-8 code page (launchstamp "
                      "--manifest)",
                      g_holder, folder);
        return;
    }
    if (g_holding > 0) {
        std::snprintf(why + used, capacity - used, "; %s, yet the VM did not find it there", g_holder);
        return;
    }
    // Comes before the names to write: the class written is confirmed by a manifest, so advice to
    // write another jar's class would mislead.
    if (g_stale > 0) {
        std::snprintf(why + used, capacity - used, "; %s", g_staleLine);
        return;
    }
    if (g_read == 0)
        return;
    // Zero means here that none of the jars read names a class, since a jar naming the one written
    // has already led to a return above.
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
