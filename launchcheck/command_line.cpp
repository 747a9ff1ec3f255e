/*
 * Turns the argument list into a CheckCommand and prints the usage text. Parsing runs from left to
 * right: a mode word, the child's flags if any, the launcher, then a tail or the arguments. The
 * mode stays at usage until the whole line has been accepted, so the early returns for a malformed
 * line need no error value.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

char g_noArguments[] = "";
// Stands in when no arguments are given. Its one empty entry fills the place that "--" takes
// otherwise, so the forwarded arguments start at index 1 either way.
char* g_noArgumentList[] = {g_noArguments, nullptr};

}  // namespace

void parseCheckCommand(int argc, char** argv, CheckCommand& command)
{
    command = {CheckMode::usage, nullptr, 0, true, false, 1, g_noArgumentList, nullptr, false, false, false, nullptr, false};
    int i = 1;
    if (i < argc && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
        // Help is given only when asked for alone; with anything after it the mode is usage.
        command.mode = argc == 2 ? CheckMode::help : CheckMode::usage;
        return;
    }
    // With more words after it, --version is not special and is read below as the launcher's path.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        command.mode = CheckMode::version;
        return;
    }
    CheckMode mode = CheckMode::check;
    if (i < argc && std::strcmp(argv[i], "--dry-run-child") == 0) {
        mode = CheckMode::child;
        ++i;
        // Each flag is tested once, in this order, so whoever builds the child's line must keep to
        // it. After "--windowed --share-on app", the word --share-on is taken as the launcher, and
        // app, not being "--", leaves the mode at usage.
        if (i < argc && std::strcmp(argv[i], "--loader-missing") == 0) {
            command.loaderMissing = true;
            ++i;
        }
        if (i < argc && std::strcmp(argv[i], "--boot-path-refused") == 0) {
            command.bootPathRefused = true;
            ++i;
        }
        if (i < argc && std::strcmp(argv[i], "--jvmci-alone") == 0) {
            command.jvmciAlone = true;
            ++i;
        }
        if (i < argc && std::strcmp(argv[i], "--share-on") == 0) {
            command.shareOn = true;
            ++i;
        }
        // Needs a word after it, which is taken as the suffix unchecked.
        if (i + 1 < argc && std::strcmp(argv[i], "--train-archive") == 0) {
            command.trainArchive = argv[i + 1];
            i += 2;
        }
        if (i < argc && std::strcmp(argv[i], "--windowed") == 0) {
            command.windowed = true;
            ++i;
        }
    } else if (i < argc && std::strcmp(argv[i], "--make-archive") == 0) {
        mode = CheckMode::makeArchive;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "--no-dry-run") == 0) {
        command.dryRun = false;
        ++i;
    }
    if (i >= argc || argv[i][0] == '\0')
        return;
    command.launcherIndex = i;
    command.launcher = argv[i++];
    // Exactly one text may follow --tail. With none or with two, as when a tail of two words is
    // not quoted, the next branch finds a word other than "--" and the mode stays usage.
    if (i + 2 == argc && std::strcmp(argv[i], "--tail") == 0) {
        command.tail = argv[i + 1];
    } else if (i < argc) {
        if (std::strcmp(argv[i], "--") != 0)
            return;
        // The "--" itself stays as entry 0. For "launchcheck app -- a b", argc is 5 and i is 3 - 1
        // = 2, so the count is 3: "--", a and b.
        command.arguments = argv + i;
        command.argumentCount = argc - i;
    }
    // Set last: fields filled before an early return count for nothing while the mode is usage.
    command.mode = mode;
}

void printUsage()
{
    std::printf("usage: launchcheck [--no-dry-run] PATH-OF-LAUNCHER [-- ARGUMENTS...]\n"
                "       launchcheck [--no-dry-run] PATH-OF-LAUNCHER --tail TEXT\n"
                "       launchcheck --make-archive PATH-OF-LAUNCHER [-- ARGUMENTS...]\n"
                "       launchcheck --help | --version\n"
                "Says what the launcher at PATH-OF-LAUNCHER does when started with ARGUMENTS (its\n"
                "own command-line arguments, appended to the VM options as it appends them), and\n"
                "where it stops. TEXT is a windowed launcher's command tail exactly, as a\n"
                "shortcut or a file association hands it over. The dry run starts the configured VM in a child process, as the\n"
                "launcher would, and finds the main class and its static main(String[]) without\n"
                "running any of the application's code; --no-dry-run leaves the VM unstarted.\n"
                "The last line and the exit status give the launcher's status: 0 to 4, or the\n"
                "VM's own exit status; 8 when the dry run ends without an answer (the VM hangs\n"
                "or crashes); 9 when there is no launcher to check.\n"
                "--make-archive runs the application once, as the launcher does, and makes the\n"
                "class-data archive its -XX:SharedArchiveFile= names from the classes it loads:\n"
                "0 when made, 1 when not, with the reason.\n");
}
