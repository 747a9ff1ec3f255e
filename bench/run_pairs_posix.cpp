// Interleaved runs of a few commands: after the warm-up rounds, each round
// runs every command once (the order reversed every other round, so neither
// command always follows the other), and the medians of wall time, CPU time
// (user + system) and peak resident memory are printed per command. Noise on
// a shared machine hits all commands of a round alike, so their ratio holds.
//
//   run_pairs ROUNDS WARMUP LABEL PROGRAM [ARG...] [:: LABEL PROGRAM [ARG...]]...
// prints one line per command: LABEL WALL_MS CPU_MS PEAK_KIB
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string label;
    std::vector<char*> argv;
    std::vector<double> wall, cpu, peak;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

bool runOnce(Command& command, bool record)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double start = now();
    pid_t pid;
    int spawned = posix_spawn(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "run_pairs: cannot start %s: %s\n", command.argv[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("run_pairs: wait4");
        return false;
    }
    double wall = now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "run_pairs: %s ended with status 0x%x\n", command.label.c_str(), status);
        return false;
    }
    if (record) {
        command.wall.push_back(wall * 1e3);
        command.cpu.push_back((seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3);
        command.peak.push_back(static_cast<double>(usage.ru_maxrss));
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: run_pairs ROUNDS WARMUP LABEL PROGRAM [ARG...] [:: LABEL PROGRAM...]...\n");
        return 64;
    }
    int rounds = std::atoi(argv[1]);
    int warmup = std::atoi(argv[2]);
    std::vector<Command> commands(1);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "::") == 0) {
            commands.emplace_back();
            continue;
        }
        if (commands.back().label.empty())
            commands.back().label = argv[i];
        else
            commands.back().argv.push_back(argv[i]);
    }
    for (Command& c : commands) {
        if (c.argv.empty()) {
            std::fprintf(stderr, "run_pairs: %s has no program\n", c.label.c_str());
            return 64;
        }
        c.argv.push_back(nullptr);
    }
    for (int round = 0; round < warmup + rounds; ++round) {
        bool record = round >= warmup;
        for (std::size_t k = 0; k < commands.size(); ++k) {
            std::size_t at = round % 2 ? commands.size() - 1 - k : k;
            if (!runOnce(commands[at], record))
                return 1;
        }
    }
    for (const Command& c : commands)
        std::printf("%s %.3f %.3f %.0f\n", c.label.c_str(), median(c.wall), median(c.cpu), median(c.peak));
    return 0;
}
