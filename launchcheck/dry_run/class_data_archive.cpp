#include "class_data_archive.h"

#include <cstdio>
#include <cstring>

#include "archive_class_path.h"
#include "dry_run_records.h"
#include "report.h"
#include "warnings.h"

namespace {

const char g_archiveOption[] = "-XX:SharedArchiveFile=";
const char g_shareOption[] = "-Xshare:";
const char g_classPathOption[] = "-Djava.class.path=";

// The child's: the last of each wins, as in the VM.
char g_archive[archiveTextCapacity];
char g_share[16] = "auto";
char g_classPath[archiveTextCapacity] = ".";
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

void warnNotUsed(const ArchiveFacts& facts, const char* reason)
{
    char warning[warningCapacity];
    std::snprintf(warning, sizeof warning, "class-data archive %.200s will not be used: %.260s",
                  facts.path, reason);
    reportWarning(warning);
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

void noteArchiveOption(const char* word)
{
    if (startsWith(word, g_archiveOption, sizeof g_archiveOption - 1)) {
        std::snprintf(g_archive, sizeof g_archive, "%s", word + sizeof g_archiveOption - 1);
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

void recordArchiveUse()
{
    if (!g_named)
        return;
    int mapped = archiveMapped(g_archive);
    writeRecord("archive mapped", mapped > 0 ? "yes" : mapped == 0 ? "no" : "unknown");
    recordEscapedEntry(g_classPath);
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
    if (every)
        std::snprintf(whose, whoseCapacity, "the application's classes");
    else
        std::snprintf(whose, whoseCapacity, "the classes of %.700s", entry);
    std::snprintf(rule, ruleCapacity,
                  "HotSpot 17 does not match class path entries whose paths hold %.60s%s%.700s%s",
                  letter, every ? " (" : "", every ? entry : "", every ? ")" : "");
}

bool archiveNeedsSecondStart(const ArchiveFacts& facts)
{
    return facts.firstCreated && std::strcmp(facts.mapped, "yes") != 0 &&
           std::strcmp(facts.share, "off") != 0;
}

void takeArchiveReason(ArchiveFacts& facts, const char* line, std::size_t length)
{
    if (length == 0 || genericLine(line, length))
        return;
    std::size_t used = std::strlen(facts.reason);
    if (used > 0 && used + 2 < sizeof facts.reason) {
        std::memcpy(facts.reason + used, "; ", 2);
        used += 2;
    }
    std::size_t room = sizeof facts.reason - 1 - used;
    std::size_t kept = length < room ? length : room;
    std::memcpy(facts.reason + used, line, kept);
    facts.reason[used + kept] = '\0';
}

bool archiveRefusalLine(const char* line, std::size_t length)
{
    const char text[] = "Unable to use shared archive";
    return length >= sizeof text - 1 && std::memcmp(line, text, sizeof text - 1) == 0;
}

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
    if (!facts.firstCreated)
        return;
    if (std::strcmp(facts.mapped, "yes") == 0 && facts.escapedEntry[0] != '\0') {
        char whose[archiveTextCapacity];
        char rule[archiveTextCapacity];
        describeEscapedEntry(facts.escapedEntry, facts.escapedLetter, facts.escapedEvery, whose,
                             sizeof whose, rule, sizeof rule);
        // With plain entries beside it, the archive serves theirs too.
        std::snprintf(line, sizeof line, "in part: the VM maps it%s, but loads %.720s from %s, "
                      "since %.1000s",
                      facts.escapedEvery ? " for the runtime's classes" : "", whose,
                      facts.escapedEvery ? "their jars" : "that jar", rule);
        reportFact("used", line);
        char warning[warningCapacity];
        std::snprintf(warning, sizeof warning,
                      "class-data archive %.100s serves only in part: %.200s load from their "
                      "jars, since HotSpot 17 does not match class path entries whose paths hold "
                      "%.40s",
                      facts.path, whose, facts.escapedLetter);
        reportWarning(warning);
        return;
    }
    if (std::strcmp(facts.mapped, "yes") == 0) {
        reportFact("used", "yes: the VM mapped it as it started");
        return;
    }
    if (!facts.secondRan)
        return;
    if (!facts.secondCreated) {
        const char* reason = facts.reason[0] != '\0' ? facts.reason : "Unable to use shared archive.";
        reportFact("used", "no: under -Xshare:auto the VM drops it without saying so");
        std::snprintf(line, sizeof line, "%s", reason);
        reportFact("the VM says, started again with -Xshare:on", line);
        warnNotUsed(facts, reason);
        return;
    }
    if (std::strstr(facts.vmInfo, "sharing") == nullptr) {
        std::snprintf(line, sizeof line,
                      "no: the VM has no class-data sharing (java.vm.info: %s), and skips "
                      "-XX:SharedArchiveFile",
                      facts.vmInfo);
        reportFact("used", line);
        warnNotUsed(facts, "the VM has no class-data sharing");
        return;
    }
    if (std::strcmp(facts.mapped, "unknown") == 0) {
        reportFact("used", "yes: the VM starts with it under -Xshare:on");
        return;
    }
    reportFact("used", "no: the VM starts under -Xshare:on but did not map it");
    warnNotUsed(facts, "the VM did not map it");
}
