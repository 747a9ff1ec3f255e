/*
 * Judges whether the VM uses the class-data archive its options name, in two halves that meet in
 * records and ArchiveFacts. The first half gathers: noteArchiveOption must see the option words
 * before recordArchiveOptions and recordArchiveUse run, and the latter also needs a running VM,
 * since it loads classes through JNI. What they find goes out through writeRecord. The second half
 * works only from ArchiveFacts: archiveNeedsSecondStart decides whether a start under -Xshare:on
 * is needed to learn a refusal's reason, and reportArchiveVerdict turns the facts into report
 * lines and warnings.
 */
#include "class_data_archive.h"

#include <cstdio>
#include <cstring>

#include "archive_class_path.h"
#include "archive_observation.h"
#include "archive_sources.h"
#include "byte_source.h"
#include "check_files.h"
#include "dry_run_records.h"
#include "jar_manifest.h"
#include "java_lookup.h"
#include "report.h"
#include "vm_option_parser.h"
#include "warnings.h"

namespace {

const char g_shareOption[] = "-Xshare:";
const char g_classPathOption[] = "-Djava.class.path=";

// The child's: the last of each wins, as in the VM.
char g_archive[archiveTextCapacity];
// The value that stands when no -Xshare: word comes, as in the VM; a longer value is cut to 15
// characters.
char g_share[16] = "auto";
// Without a class path option the VM searches the current directory, hence the dot.
char g_classPath[archiveTextCapacity] = ".";
// Set once an option names an archive; while it is false nothing about archives is recorded.
bool g_named;
bool g_shareOn;

bool startsWith(const char* word, const char* text, std::size_t length)
{
    return std::strncmp(word, text, length) == 0;
}

// HotSpot's lines around every refusal of its archive, which say nothing
// of why.
bool genericLine(const char* line, std::size_t length)
{
    // Compared whole, not as prefixes, so a line that carries a cause after the same opening words
    // is still kept as a reason.
    const char* const generic[] = {
        "An error has occurred while processing the shared archive file.",
        "Error occurred during initialization of VM",
        "Unable to use shared archive.",
    };
    for (const char* text : generic) {
        if (length == std::strlen(text) && std::memcmp(line, text, length) == 0)
            return true;
    }
    return false;
}

// The precisions keep a long path from crowding the reason out of the one warning buffer.
void warnNotUsed(const ArchiveFacts& facts, const char* reason)
{
    char warning[warningCapacity];
    std::snprintf(warning, sizeof warning, "class-data archive %.200s will not be used: %.260s",
                  facts.path, reason);
    reportWarning(warning);
}

// Whose classes load from their jars, and why, as the report words it.
void reportInPart(const ArchiveFacts& facts, const char* whose, const char* why, bool every,
                  const char* note)
{
    char line[2 * archiveTextCapacity];
    // With plain entries beside it, the archive serves theirs too.
    std::snprintf(line, sizeof line, "in part: the VM maps it%s, but loads %.720s from %s, since %.1000s%s",
                  every ? " for the runtime's classes" : "", whose, every ? "their jars" : "that jar",
                  why, note);
    reportFact("used", line);
    char warning[warningCapacity];
    std::snprintf(warning, sizeof warning,
                  "class-data archive %.100s serves only in part: %.120s load from their jars, "
                  "since %.220s",
                  facts.path, whose, why);
    reportWarning(warning);
}

// A mapped archive: where the dry run's VM took the application's classes
// from, as its class-loading log says; the rule of letters only where the
// log named none of them.
void reportMappedVerdict(const ArchiveFacts& facts)
{
    // A stale jar adds a warning but does not settle the verdict: the archive is still mapped, so
    // the report goes on to say how far it is used.
    const char* stale = staleJar();
    if (stale != nullptr) {
        char warning[warningCapacity];
        std::snprintf(warning, sizeof warning,
                      "class-data archive %.100s was made from another %.280s of the same size "
                      "and time: the VM runs the old classes from the archive; make it again",
                      facts.path, stale);
        reportWarning(warning);
    }
    char whose[archiveTextCapacity];
    char why[2 * archiveTextCapacity];
    bool every = false;
    Observed seen = archiveObservation(whose, sizeof whose, why, sizeof why, every);
    if (seen == Observed::inPart) {
        reportInPart(facts, whose, why, every, "");
        return;
    }
    // The rule drawn from the paths is a fallback: a log that named even one application class is
    // better evidence. The note passed along tells the reader that the verdict was inferred, not
    // observed.
    if (seen == Observed::nothing && facts.escapedEntry[0] != '\0') {
        char rule[archiveTextCapacity];
        describeEscapedEntry(facts.escapedEntry, facts.escapedLetter, facts.escapedEvery, whose,
                             sizeof whose, rule, sizeof rule);
        reportInPart(facts, whose, rule, facts.escapedEvery,
                     " (told from the class path's paths: the VM's class-loading log named none "
                     "of the application's classes)");
        return;
    }
    if (seen == Observed::archive) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "yes: the VM mapped it as it started, and served the %d application "
                      "class%s the dry run loaded from it",
                      classesFromArchive(), classesFromArchive() == 1 ? "" : "es");
        reportFact("used", line);
        return;
    }
    // Reached when the log settled nothing and no class path entry breaks the path rule, so only
    // the mapping itself is claimed.
    reportFact("used", "yes: the VM mapped it as it started");
}

}  // namespace

void askShareOn()
{
    g_shareOn = true;
}

bool shareOnAsked()
{
    return g_shareOn;
}

// Called with one option word at a time; each match overwrites the earlier value. After -Xshare:on
// and then -Xshare:off, g_share holds "off". Words of other kinds change nothing.
void noteArchiveOption(const char* word)
{
    const char* archive = nullptr;
    if (flagValue(word, "SharedArchiveFile", archive)) {
        std::snprintf(g_archive, sizeof g_archive, "%s", archive);
        g_named = true;
    } else if (startsWith(word, g_shareOption, sizeof g_shareOption - 1)) {
        std::snprintf(g_share, sizeof g_share, "%s", word + sizeof g_shareOption - 1);
    } else if (startsWith(word, g_classPathOption, sizeof g_classPathOption - 1)) {
        std::snprintf(g_classPath, sizeof g_classPath, "%s", word + sizeof g_classPathOption - 1);
    }
}

void recordArchiveOptions()
{
    if (!g_named)
        return;
    writeRecord("archive", g_archive);
    writeRecord("share", g_share);
}

// False as well for a start marked by askShareOn: recordArchiveUse then stops after the mapping
// and path records and loads no sample classes.
bool archiveObserved()
{
    return g_named && std::strcmp(g_share, "off") != 0 && !g_shareOn;
}

namespace {

// Each jar the archive was made from: whether it changed since, and one of
// its classes loaded, so that the VM's log says where it takes it from.
void loadSamples(JNIEnv* env, const char* top)
{
    char path[archiveTextCapacity + 16];
    if (!sourcesPath(top, path, sizeof path))
        return;
    std::FILE* record = std::fopen(path, "r");
    if (record == nullptr)
        return;
    static char line[sourceTextCapacity + sourceClassCapacity + digestTextCapacity + 8];
    static ArchiveSource source;
    int samples = 0;
    while (std::fgets(line, sizeof line, record) != nullptr && samples < maxArchiveSamples) {
        std::size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (!readSourceLine(line, source))
            continue;
        char digest[digestTextCapacity];
        // A jar whose digest cannot be taken is not recorded as changed, and its sample class is
        // still loaded.
        if (fileDigest(source.path, digest) && std::strcmp(digest, source.digest) != 0)
            writeRecord("archive changed", source.path);
        // The class name comes first because it holds no space: the first space ends it, even when
        // the jar's path has spaces of its own.
        char sample[sizeof source.className + sizeof source.path + 2];
        std::snprintf(sample, sizeof sample, "%s %s", source.className, source.path);
        writeRecord("archive sample", sample);
        loadWithoutInitialising(env, source.className);
        ++samples;
    }
    std::fclose(record);
}

// The absolute entries of the class path jars' manifest Class-Path:
// HotSpot 17 records such an entry under the jar's own folder while it
// makes the archive, so the entry's classes never match it.
void recordAbsoluteEntries(const char* classPath)
{
    const char separator = classPathSeparator();
    const char* at = classPath;
    int recorded = 0;
    for (;;) {
        const char* end = std::strchr(at, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        char jar[archiveTextCapacity];
        ByteSource source;
        // Empty entries and entries too long for the buffer are passed over; the walk goes on with
        // the next one.
        if (length > 0 && length < sizeof jar) {
            std::memcpy(jar, at, length);
            jar[length] = '\0';
            static JarManifest manifest;
            // The manifest is static, so it must be emptied for each jar, or a jar without a
            // Class-Path could show the previous one's.
            manifest = {};
            // The source is closed only if it was opened; a folder or a missing path stops at the
            // probe, and a manifest that cannot be read counts as an empty Class-Path below.
            bool read = probePath(jar) == PathKind::file && openFileSource(jar, source);
            if (read) {
                read = readJarManifest(source, manifest) == JarRead::ok;
                closeFileSource(source);
            }
            const char* entry = read ? manifest.classPath : "";
            // The count runs across all jars, so the limit holds for the whole class path and not
            // for each jar.
            while (*entry != '\0' && recorded < maxArchiveSamples) {
                // For "lib/a.jar /opt/b.jar" the first word is 9 long and relative, so it is
                // skipped; the next starts with a slash and is recorded.
                std::size_t entryLength = std::strcspn(entry, " ");
                char word[archiveTextCapacity];
                if (entry[0] == '/' && entryLength < sizeof word) {
                    std::memcpy(word, entry, entryLength);
                    word[entryLength] = '\0';
                    // The two records form a pair, jar first and then its entry, and the jar is
                    // repeated for each of its entries.
                    writeRecord("archive absolute jar", jar);
                    writeRecord("archive absolute entry", word);
                    ++recorded;
                }
                entry += entryLength;
                while (*entry == ' ')
                    ++entry;
            }
        }
        if (end == nullptr)
            return;
        at = end + 1;
    }
}

}  // namespace

void recordArchiveUse(JNIEnv* env)
{
    if (!g_named)
        return;
    char top[archiveTextCapacity];
    archiveTop(g_archive, top, sizeof top);
    int mapped = archiveMapped(top);
    // A negative answer means the mapping could not be told; it does not stop the sampling below,
    // as a plain "no" does.
    writeRecord("archive mapped", mapped > 0 ? "yes" : mapped == 0 ? "no" : "unknown");
    // Recorded before the early return, so the path rule is known even when the archive was not
    // mapped.
    recordEscapedEntry(g_classPath);
    if (!archiveObserved() || mapped == 0)
        return;
    recordAbsoluteEntries(g_classPath);
    loadSamples(env, top);
}

void recordEscapedEntry(const char* classPath)
{
    char entry[archiveTextCapacity];
    char letter[escapedLetterCapacity];
    bool every = false;
    if (!classPathEntryEscaped(classPath, entry, sizeof entry, letter, sizeof letter, every))
        return;
    writeRecord("archive entry", entry);
    writeRecord("archive letter", letter);
    writeRecord("archive every entry", every ? "yes" : "no");
}

void describeEscapedEntry(const char* entry, const char* letter, bool every, char* whose,
                          std::size_t whoseCapacity, char* rule, std::size_t ruleCapacity)
{
    // The entry is named once: in whose when it alone is affected, otherwise in brackets in the
    // rule, as an example. For letter X and entry /X/a.jar, the rule ends "hold X" in the first
    // case and "hold X (/X/a.jar)" in the second.
    if (every)
        std::snprintf(whose, whoseCapacity, "the application's classes");
    else
        std::snprintf(whose, whoseCapacity, "the classes of %.700s", entry);
    std::snprintf(rule, ruleCapacity,
                  "HotSpot 17 does not match class path entries whose paths hold %.60s%s%.700s%s",
                  letter, every ? " (" : "", every ? entry : "", every ? ")" : "");
}

// An "unknown" mapping asks for the second start just as "no" does. Under -Xshare:off there is
// nothing to learn from one.
bool archiveNeedsSecondStart(const ArchiveFacts& facts)
{
    return facts.firstCreated && std::strcmp(facts.mapped, "yes") != 0 &&
           std::strcmp(facts.share, "off") != 0;
}

// Joins the lines with "; ", so "a" and then "b" give "a; b". The reason must already be a
// terminated string, empty at first.
void takeArchiveReason(ArchiveFacts& facts, const char* line, std::size_t length)
{
    if (length == 0 || genericLine(line, length))
        return;
    std::size_t used = std::strlen(facts.reason);
    if (used > 0 && used + 2 < sizeof facts.reason) {
        std::memcpy(facts.reason + used, "; ", 2);
        used += 2;
    }
    // The separator is added only if it leaves space for the terminator, so used never passes the
    // last byte and room cannot wrap below zero; a full buffer takes nothing more.
    std::size_t room = sizeof facts.reason - 1 - used;
    std::size_t kept = length < room ? length : room;
    std::memcpy(facts.reason + used, line, kept);
    facts.reason[used + kept] = '\0';
}

bool archiveRefusalLine(const char* line, std::size_t length)
{
    // Without the full stop, so that it matches both the bare line and one that goes on to name
    // the cause.
    const char text[] = "Unable to use shared archive";
    return length >= sizeof text - 1 && std::memcmp(line, text, sizeof text - 1) == 0;
}

// The order of the tests matters: each later one relies on the earlier cases having returned. The
// caller's why is written only when the VM ended the first start; otherwise it is left as it was.
void reportArchiveVerdict(const ArchiveFacts& facts, char* why, std::size_t whyCapacity)
{
    reportValue("class-data archive", facts.path);
    char line[2 * archiveTextCapacity];
    if (std::strcmp(facts.share, "off") == 0) {
        reportFact("used", "no: -Xshare:off, the VM maps no archive");
        warnNotUsed(facts, "-Xshare:off");
        return;
    }
    if (facts.firstEnded) {
        // -Xshare:on, and the VM ended the process as it started.
        const char* reason = facts.reason[0] != '\0' ? facts.reason : "Unable to use shared archive.";
        reportFact("used", "no: the VM refuses it and, under -Xshare:on, ends the process");
        reportFact("the VM says", reason);
        std::snprintf(why, whyCapacity, "the VM refuses its class-data archive %s: %s", facts.path,
                      reason);
        return;
    }
    // With no VM created and no refusal seen, nothing is known about the archive, so no verdict is
    // given.
    if (!facts.firstCreated)
        return;
    if (std::strcmp(facts.mapped, "yes") == 0) {
        reportMappedVerdict(facts);
        return;
    }
    if (!facts.secondRan)
        return;
    if (!facts.secondCreated) {
        const char* reason = facts.reason[0] != '\0' ? facts.reason : "Unable to use shared archive.";
        reportFact("used", "no: under -Xshare:auto the VM drops it without saying so");
        std::snprintf(line, sizeof line, "%s", reason);
        reportFact("the VM says, started again with -Xshare:on", line);
        // HotSpot 17 then maps no archive at all, the runtime's own neither.
        if (std::strstr(reason, "Specified shared archive not found") != nullptr) {
            // Here reason still points into the facts or at the literal, never at line, so the
            // buffer can be rewritten from it; only afterwards is reason turned to line.
            std::snprintf(line, sizeof line,
                          "%.900s; without it the VM drops the runtime's own archive too, so this "
                          "start is slower than one without -XX:SharedArchiveFile",
                          reason);
            reason = line;
        }
        warnNotUsed(facts, reason);
        return;
    }
    // This VM started even under -Xshare:on, so its own info text must tell whether it has sharing
    // at all.
    if (std::strstr(facts.vmInfo, "sharing") == nullptr) {
        std::snprintf(line, sizeof line,
                      "no: the VM has no class-data sharing (java.vm.info: %s), and skips "
                      "-XX:SharedArchiveFile",
                      facts.vmInfo);
        reportFact("used", line);
        warnNotUsed(facts, "the VM has no class-data sharing");
        return;
    }
    // Where the mapping cannot be looked up, the start itself is the evidence: under -Xshare:on a
    // VM that refuses the archive ends instead.
    if (std::strcmp(facts.mapped, "unknown") == 0) {
        reportFact("used", "yes: the VM starts with it under -Xshare:on");
        return;
    }
    reportFact("used", "no: the VM starts under -Xshare:on but did not map it");
    warnNotUsed(facts, "the VM did not map it");
}
