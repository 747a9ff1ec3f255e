// Every option of the VMs the check knows, by one rule: the dry run leaves
// an option out when it makes the VM load code that is not the runtime's
// own, or write a file, before or while the dry run's look-ups run. The
// launcher hands them over; the dry run lists each left out with its reason
// and predicts without it. The rest go to the VM; the table holds those too,
// each with why the rule keeps it, so that a VM's option the table has never
// seen shows (a test compares the VM's own list with it), and an option no
// row names is left out. Every word is read as the VM reads it
// (vm_option_parser.h).
#pragma once

#include <cstddef>

// The table's row that decides word (one option word, as the VM receives
// it), or -1 when no row names it. The first row that names it decides.
// Pure.
int optionRow(const char* word);

// Whether a row leaves its option out; false for any other index.
bool rowLeavesOut(int row);

// A row's reason, why it leaves its option out or keeps it; "" for any
// other index. Constant.
const char* rowReason(int row);

// A row's option as the table names it ("-XX:+LogCompilation",
// "--patch-module=", "-Xlog"); "" for any other index. Constant.
const char* rowOption(int row);

// How many rows the table has.
int optionRowCount();

// Why the dry run leaves word out: its row, unclassifiedKind() when no row
// names it, or -1 when it goes to the VM. Pure.
int leftOutKind(const char* word);

// The kind of a word no row names.
int unclassifiedKind();

// The reason for an index leftOutKind gave; "" for any other. Constant.
const char* leftOutReason(int kind);

// For a left-out word naming a file the VM refuses to start without (an
// agent's jar, an options file): that file's path as written, relative to
// the working directory; false for any other word or a path that does not
// fit capacity - 1 bytes. Pure. Such a word with its file missing goes to
// the VM after all: nothing of it can run, and the VM refuses it as it
// refuses the launcher's.
// For a left-out -XX flag: the form the dry run hands the VM instead, which
// acts as the flag's default does, "-XX:-NAME" for "-XX:+NAME" and
// "-XX:NAME=" for a string flag (any spelling), so that the VM refuses a
// flag it keeps locked as it refuses the launcher's. False for any other
// word (an options file, a flight recording, not an -XX flag) or a form
// that does not fit capacity - 1 bytes. Pure.
bool neutralForm(const char* word, char* out, std::size_t capacity);

// Whether word is a JVMCI flag, every form of which is left out (the VM
// checks them together). All are experimental: where the words before it
// do not unlock experimental options, the VM refuses it before anything of
// it runs, so the dry run hands it over. Pure.
bool leftOutWithItsFamily(const char* word);

// Whether word is a JVMCI flag that only chooses what the runtime's own
// JVMCI does: not one that writes a file or loads a library. Pure.
bool choosesTheRuntimesJvmci(const char* word);

// Whether word puts a class library in place of or before the VM's own
// (-Xbootclasspath:, -Xbootclasspath/p:), which a runtime of Java 9 or
// later refuses before anything of it runs. Pure.
bool replacesBootPath(const char* word);

bool fileTheVmNeeds(const char* word, char* path, std::size_t capacity);
