/*
 * Gathers, for one start of the VM, where a small set of watched classes was loaded from, and
 * turns that into a verdict with its reason. startArchiveObservation empties the file-level
 * tables. Records from the child then fill in the watched classes, changed jars and absolute
 * Class-Path entries, and takeClassLoadLog adds the source the log names for a watched class.
 * archiveObservation, classesFromArchive and staleJar only read these tables, so they must run
 * after the child's output has been taken in.
 */
#include "archive_observation.h"

#include <cstdio>
#include <cstring>

#include "archive_class_path.h"
#include "archive_sources.h"
#include "dry_run_records.h"

namespace {

// One place for each sample and one more for the main class: 64 + 1 = 65.
constexpr int maxWatched = maxArchiveSamples + 1;
constexpr int maxChanged = 16;

struct Watched {
    char name[sourceClassCapacity];
    char madeFrom[sourceTextCapacity];  // the jar as the archive was made, or empty
    char source[sourceTextCapacity];    // the log's source, empty while unseen
};

Watched g_watched[maxWatched];
int g_watchedCount;
char g_changed[maxChanged][sourceTextCapacity];
int g_changedCount;
// Entry i here and entry i of g_absoluteEntries form a pair, complete only for i below
// g_absoluteCount.
char g_absoluteJars[maxArchiveSamples][sourceTextCapacity];
char g_absoluteEntries[maxArchiveSamples][sourceTextCapacity];
int g_absoluteCount;

// A class past the last place is dropped silently. A name over 255 bytes is cut to 255, the same
// cut takeClassLoadLog gets from readClassLoadLine, so the two still compare equal.
void watch(const char* name, std::size_t nameLength, const char* madeFrom)
{
    if (g_watchedCount == maxWatched)
        return;
    Watched& w = g_watched[g_watchedCount++];
    std::size_t kept = nameLength < sizeof w.name - 1 ? nameLength : sizeof w.name - 1;
    std::memcpy(w.name, name, kept);
    w.name[kept] = '\0';
    std::snprintf(w.madeFrom, sizeof w.madeFrom, "%s", madeFrom);
    w.source[0] = '\0';
}

// The jar a watched class came from today, or its source as the log says.
void currentJar(const Watched& w, char* out, std::size_t capacity)
{
    if (!jarOfSource(w.source, out, capacity))
        std::snprintf(out, capacity, "%s", w.source);
}

// Whether jar is a manifest's absolute Class-Path entry; its jar if so.
const char* absoluteEntryOf(const char* jar)
{
    for (int i = 0; i < g_absoluteCount; ++i) {
        if (std::strcmp(g_absoluteEntries[i], jar) == 0)
            return g_absoluteJars[i];
    }
    return nullptr;
}

// The first reason that fits wins. The letter test looks at the path the archive was made from,
// not today's, and goes before the plain move so that its text can name both causes.
void explain(const Watched& w, const char* jar, bool every, char* why, std::size_t capacity)
{
    // The main class has no madeFrom unless a sample named it too; today's jar then stands in, and
    // it cannot count as moved.
    const char* madeFrom = w.madeFrom[0] != '\0' ? w.madeFrom : jar;
    const bool moved = w.madeFrom[0] != '\0' && std::strcmp(w.madeFrom, jar) != 0;
    char letter[escapedLetterCapacity];
    const char* manifestJar = absoluteEntryOf(jar);
    if (pathEscapedInUrl(madeFrom, letter, sizeof letter)) {
        // The path goes in parentheses only when every is set: the verdict then speaks of the
        // application's classes as a whole, and otherwise it already names the jar.
        std::snprintf(why, capacity,
                      "HotSpot 17 does not match class path entries whose paths hold %.60s%s%.700s%s%s%.700s%s",
                      letter, every ? " (" : "", every ? madeFrom : "", every ? ")" : "",
                      moved ? ", as this one did when the archive was made; it is now " : "",
                      moved ? jar : "", moved ? ": make it again" : "");
    } else if (moved) {
        std::snprintf(why, capacity,
                      "the archive was made from %.700s, which is now %.700s: make it again",
                      w.madeFrom, jar);
    } else if (manifestJar != nullptr) {
        std::snprintf(why, capacity,
                      "HotSpot 17 looks for %.600s, an absolute Class-Path entry of %.600s, under "
                      "that jar's folder: make the entry relative to the jar's folder, or put the "
                      "jar on -Djava.class.path",
                      jar, manifestJar);
    } else {
        std::snprintf(why, capacity, "the VM's log does not say why");
    }
}

}  // namespace

void startArchiveObservation()
{
    // Resetting the counts is enough, since entries at or past a count are not read.
    g_watchedCount = 0;
    g_changedCount = 0;
    g_absoluteCount = 0;
}

// Called before the samples arrive, this lets takeArchiveSample complete the entry instead of
// adding a second one of the same name.
void watchMainClass(const char* dottedName)
{
    watch(dottedName, std::strlen(dottedName), "");
}

void takeArchiveSample(const char* value, std::size_t length)
{
    char text[sourceClassCapacity + sourceTextCapacity];
    unescapeRecord(value, length, text, sizeof text);
    // Only the first blank divides, so a path may hold blanks: "app.Main my lib/a.jar" gives a
    // name of 8 bytes and the path "my lib/a.jar".
    const char* blank = std::strchr(text, ' ');
    if (blank == nullptr)
        return;
    const std::size_t nameLength = static_cast<std::size_t>(blank - text);
    // The main class, read from one of these jars: where it was made from.
    for (int i = 0; i < g_watchedCount; ++i) {
        Watched& w = g_watched[i];
        if (std::strlen(w.name) == nameLength && std::memcmp(w.name, text, nameLength) == 0) {
            std::snprintf(w.madeFrom, sizeof w.madeFrom, "%s", blank + 1);
            return;
        }
    }
    watch(text, nameLength, blank + 1);
}

void takeArchiveChanged(const char* value, std::size_t length)
{
    if (g_changedCount < maxChanged)
        unescapeRecord(value, length, g_changed[g_changedCount++], sizeof g_changed[0]);
}

// Writes the jar at the open place without advancing the count; takeAbsoluteEntry completes the
// pair and advances it. The two records must therefore come in turn, jar first.
void takeAbsoluteJar(const char* value, std::size_t length)
{
    if (g_absoluteCount < maxArchiveSamples)
        unescapeRecord(value, length, g_absoluteJars[g_absoluteCount], sizeof g_absoluteJars[0]);
}

void takeAbsoluteEntry(const char* value, std::size_t length)
{
    if (g_absoluteCount < maxArchiveSamples)
        unescapeRecord(value, length, g_absoluteEntries[g_absoluteCount++],
                       sizeof g_absoluteEntries[0]);
}

bool takeClassLoadLog(const char* line, std::size_t length)
{
    char name[sourceClassCapacity];
    char source[sourceTextCapacity];
    if (!readClassLoadLine(line, length, name, sizeof name, source, sizeof source))
        return false;
    for (int i = 0; name[0] != '\0' && i < g_watchedCount; ++i) {
        Watched& w = g_watched[i];
        // The first source logged for a name is kept; a later load of a class with that name does
        // not replace it.
        if (w.source[0] == '\0' && std::strcmp(w.name, name) == 0)
            std::snprintf(w.source, sizeof w.source, "%s", source);
    }
    return true;
}

// Unseen classes count for neither side. With three seen and one of them from a jar, the result is
// inPart and every is false; with all three from jars, every is true. whose and why are written
// only for inPart.
Observed archiveObservation(char* whose, std::size_t whoseCapacity, char* why,
                            std::size_t whyCapacity, bool& every)
{
    int seen = 0;
    int fromJars = 0;
    const Watched* first = nullptr;
    for (int i = 0; i < g_watchedCount; ++i) {
        const Watched& w = g_watched[i];
        if (w.source[0] == '\0')
            continue;
        ++seen;
        if (sourceIsArchive(w.source))
            continue;
        ++fromJars;
        if (first == nullptr)
            first = &w;
    }
    every = seen > 0 && fromJars == seen;
    if (seen == 0)
        return Observed::nothing;
    if (first == nullptr)
        return Observed::archive;
    char jar[sourceTextCapacity];
    currentJar(*first, jar, sizeof jar);
    if (every)
        std::snprintf(whose, whoseCapacity, "the application's classes");
    else
        std::snprintf(whose, whoseCapacity, "the classes of %.700s", jar);
    explain(*first, jar, every, why, whyCapacity);
    return Observed::inPart;
}

// An unseen class has an empty source, which sourceIsArchive does not accept, so it adds nothing.
int classesFromArchive()
{
    int served = 0;
    for (int i = 0; i < g_watchedCount; ++i)
        served += sourceIsArchive(g_watched[i].source) ? 1 : 0;
    return served;
}

const char* staleJar()
{
    for (int c = 0; c < g_changedCount; ++c) {
        bool servedFromJar = false;
        for (int i = 0; i < g_watchedCount; ++i) {
            const Watched& w = g_watched[i];
            // The paths are compared byte for byte, so the sample and the changed record must
            // spell the jar alike. One watched class seen loading from outside the archive is
            // enough to pass over its jar.
            if (std::strcmp(w.madeFrom, g_changed[c]) == 0 && w.source[0] != '\0' &&
                !sourceIsArchive(w.source))
                servedFromJar = true;
        }
        if (!servedFromJar)
            return g_changed[c];
    }
    return nullptr;
}
