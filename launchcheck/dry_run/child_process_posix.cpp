// Linux: posix_spawn of /proc/self/exe with both output streams on one
// pipe; poll keeps the time limit while the output is read.
#include "child_process.h"
#include "environment_options.h"
#include "output_lines.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

constexpr int maxArguments = 4096;
constexpr int maxEnvironment = 4096;

char* g_environment[maxEnvironment];

bool leftOutOfTheChild(const char* entry)
{
    for (int i = 0; i < environmentOptionCount(); ++i) {
        const char* name = environmentOptionName(i);
        std::size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
            return true;
    }
    return false;
}

// The check's environment less the VM's option variables; false when it
// has more entries than the table holds.
bool childEnvironment()
{
    int used = 0;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (leftOutOfTheChild(*entry))
            continue;
        if (used + 1 >= maxEnvironment)
            return false;
        g_environment[used++] = *entry;
    }
    g_environment[used] = nullptr;
    return true;
}

long millisecondsNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace

bool environmentValue(const char* name, char* out, std::size_t capacity)
{
    const char* value = getenv(name);
    if (value == nullptr)
        return false;
    std::snprintf(out, capacity, "%s", value);
    return true;
}

void searchLikeTheLauncher(const char*)
{
}

void launcherOwnPath(const char* given, char* out, std::size_t capacity)
{
    std::snprintf(out, capacity, "%s", given);
}

namespace {

unsigned long g_startError;
volatile sig_atomic_t g_stopSignal;
int g_lastStopSignal;

void noteStop(int signal)
{
    g_stopSignal = signal;
}

const int g_stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While a child runs, the signals that end the check are caught, and held
// but for the wait, so that none is lost between a look and the wait.
struct StopSignals {
    struct sigaction old[3];
    sigset_t oldMask;
    sigset_t waitMask;
};

void catchStopSignals(StopSignals& saved)
{
    g_stopSignal = 0;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : g_stopSignals)
        sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, &saved.oldMask);
    saved.waitMask = saved.oldMask;
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(g_stopSignals[i], &action, &saved.old[i]);
        sigdelset(&saved.waitMask, g_stopSignals[i]);
    }
}

void restoreStopSignals(const StopSignals& saved)
{
    for (int i = 0; i < 3; ++i)
        sigaction(g_stopSignals[i], &saved.old[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved.oldMask, nullptr);
}

}  // namespace

void setChildStackReserve(unsigned long long)
{
}

unsigned long childStartError()
{
    return g_startError;
}

int childStopSignal()
{
    return g_lastStopSignal;
}

void endWithTheCheck()
{
    const pid_t check = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The check ended before the death signal was asked for.
    if (getppid() != check)
        _exit(1);
}

ChildEnd runChild(const char* const* arguments, int count, unsigned seconds, LineSink sink,
                  int& exitStatus)
{
    exitStatus = -1;
    g_startError = 0;
    startOutputLines();
    static char self[4096];
    ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0 || count + 2 > maxArguments || !childEnvironment())
        return ChildEnd::notStarted;
    self[selfLength] = '\0';
    static char* argv[maxArguments];
    argv[0] = self;
    for (int i = 0; i < count; ++i)
        argv[i + 1] = const_cast<char*>(arguments[i]);
    argv[count + 1] = nullptr;

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        g_startError = static_cast<unsigned long>(errno);
        return ChildEnd::notStarted;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // A group of its own: the VM's and the application's processes end
    // together, and a terminal's Ctrl-C reaches the check, which ends them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    g_lastStopSignal = 0;
    StopSignals saved;
    catchStopSignals(saved);
    // The child starts with the mask the check had, not the one it holds
    // while it watches.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &saved.oldMask);
    pid_t child = 0;
    int spawned = posix_spawn(&child, self, &actions, &attributes, argv, g_environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[1]);
    if (spawned != 0) {
        restoreStopSignals(saved);
        close(pipeEnds[0]);
        g_startError = static_cast<unsigned long>(spawned);
        return ChildEnd::notStarted;
    }

    long deadline = millisecondsNow() + static_cast<long>(seconds) * 1000L;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        if (g_stopSignal != 0)
            break;
        long left = deadline - millisecondsNow();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait = {pipeEnds[0], POLLIN, 0};
        timespec limit = {left / 1000, (left % 1000) * 1000000L};
        int ready = ppoll(&wait, 1, &limit, &saved.waitMask);
        if (ready <= 0)
            continue;
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;  // every writer has closed its end: the child has ended
        takeOutputBytes(buffer, static_cast<std::size_t>(got), sink);
    }
    const int stop = g_stopSignal;
    if (timedOut || stop != 0)
        kill(-child, SIGKILL);
    close(pipeEnds[0]);
    finishOutputLines(sink);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    restoreStopSignals(saved);
    if (stop != 0) {
        g_lastStopSignal = stop;
        return ChildEnd::interrupted;
    }
    if (timedOut)
        return ChildEnd::timedOut;
    if (WIFSIGNALED(status))
        return ChildEnd::crashed;
    exitStatus = WEXITSTATUS(status);
    return ChildEnd::exited;
}
