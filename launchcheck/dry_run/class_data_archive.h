// The application's class-data archive (-XX:SharedArchiveFile=), as the
// dry run learns about it: which archive the options name, whether the VM
// mapped it, and, when not, why in the VM's own words. HotSpot 17 drops an
// archive it cannot use under -Xshare:auto, most often without a word (a missing one
// takes the runtime's default archive with it), and ends the process with
// status 1 under -Xshare:on; a second start with -Xshare:on therefore gives
// the reason for the first.
#pragma once

#include <cstddef>

#include <jni.h>

// Inside the child: the second start, which hands the VM -Xshare:on after
// the launcher's options.
void askShareOn();
bool shareOnAsked();

// Inside the child: takes note of each option word the VM is handed.
void noteArchiveOption(const char* word);

// Inside the child, before the VM is created: records the archive the
// options name and their -Xshare mode, when they name one.
void recordArchiveOptions();

// Inside the child: whether this start watches where the VM takes the
// application's classes from (an archive named, sharing not off, the
// first start): the VM is then handed classLoadLogOption too.
bool archiveObserved();

// Inside the child, once the VM is created: records whether the archive
// is mapped into this process and, when watched, loads one class of each
// jar the archive was made from (archive_sources.h), without initialising
// it, recording which changed since.
void recordArchiveUse(JNIEnv* env);

// Inside the child: records the first entry of classPath whose classes
// HotSpot 17 does not archive for the system class loader, and why.
void recordEscapedEntry(const char* classPath);

// Whose classes stay out: "the application's classes" when every entry
// is such, else those of that entry; and the rule, in words for the report.
void describeEscapedEntry(const char* entry, const char* letter, bool every, char* whose,
                          std::size_t whoseCapacity, char* rule, std::size_t ruleCapacity);

// Whether the archive named by path (relative to the current directory) is
// mapped into this process: 1 yes, 0 no, -1 when the platform cannot tell.
int archiveMapped(const char* path);

constexpr std::size_t archiveTextCapacity = 1024;

// What the dry run's starts told about the archive.
struct ArchiveFacts {
    char path[archiveTextCapacity];   // as the options name it
    char share[16];                   // the last -Xshare: value, "auto" when none
    char mapped[16];                  // the first start's "yes", "no" or "unknown"
    bool firstCreated;                // the first start created the VM
    bool firstEnded;                  // the first start's VM ended the process
    // The second start, with -Xshare:on appended (only when run).
    bool secondRan;
    bool secondCreated;
    char escapedEntry[archiveTextCapacity]; // a class path entry whose classes stay unarchived
    char escapedLetter[64];                 // the letter in its path that causes it
    bool escapedEvery;                      // every entry is such
    char vmInfo[archiveTextCapacity]; // java.vm.info of the start that created the VM
    char reason[archiveTextCapacity]; // the VM's own words for refusing it, or empty
};

// Whether a second start with -Xshare:on is needed to tell use from refusal.
bool archiveNeedsSecondStart(const ArchiveFacts& facts);

// The VM's reason from its output lines (the lines a refusal of its
// archive wrote), its generic lines left out; appends to facts.reason.
void takeArchiveReason(ArchiveFacts& facts, const char* line, std::size_t length);

// Whether a line of the VM's output is one of its refusals of an archive.
bool archiveRefusalLine(const char* line, std::size_t length);

// Reports the verdict, and a warning when the archive will not be used.
// When the VM refused the archive under -Xshare:on, why receives the
// reason for the status.
void reportArchiveVerdict(const ArchiveFacts& facts, char* why, std::size_t whyCapacity);
