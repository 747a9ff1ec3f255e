// Linux: posix_spawn, the monotonic clock, and wait4's resource usage.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstring>

#include "run_pairs.h"

extern char** environ;

namespace {

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

bool runOnce(const std::string& label, const std::vector<std::string>& words, Sample& sample)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double start = now();
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "run_pairs: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("run_pairs: wait4");
        return false;
    }
    sample.wallMs = (now() - start) * 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "run_pairs: %s ended with status 0x%x\n", label.c_str(), status);
        return false;
    }
    sample.cpuMs = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3;
    sample.peakKib = static_cast<double>(usage.ru_maxrss);
    return true;
}
