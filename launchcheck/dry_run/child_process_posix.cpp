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

}  // namespace

void setChildStackReserve(unsigned long long)
{
}

unsigned long childStartError()
{
    return g_startError;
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
    pid_t child = 0;
    int spawned = posix_spawn(&child, self, &actions, nullptr, argv, g_environment);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        g_startError = static_cast<unsigned long>(spawned);
        return ChildEnd::notStarted;
    }

    long deadline = millisecondsNow() + static_cast<long>(seconds) * 1000L;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        long left = deadline - millisecondsNow();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait = {pipeEnds[0], POLLIN, 0};
        int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0)
            continue;
        if (ready == 0)
            continue;
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;  // every writer has closed its end: the child has ended
        takeOutputBytes(buffer, static_cast<std::size_t>(got), sink);
    }
    if (timedOut)
        kill(child, SIGKILL);
    close(pipeEnds[0]);
    finishOutputLines(sink);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return ChildEnd::timedOut;
    if (WIFSIGNALED(status))
        return ChildEnd::crashed;
    exitStatus = WEXITSTATUS(status);
    return ChildEnd::exited;
}
