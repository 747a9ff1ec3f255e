// Interleaved runs of a few commands: after the warm-up rounds, each round
// runs every command once (the order reversed every other round, so neither
// command always follows the other), and the medians of wall time, CPU time
// (user + system) and peak resident memory are printed per command. Noise on
// a shared machine hits all commands of a round alike, so their ratio holds.
//
//   run_pairs ROUNDS WARMUP LABEL PROGRAM [ARG...] [:: LABEL PROGRAM [ARG...]]...
// prints one line per command: LABEL WALL_MS CPU_MS PEAK_KIB
#include "median.h"
#include "run_pairs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Command {
    std::string label;
    std::vector<std::string> words;
    std::vector<double> wall, cpu, peak;
};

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
        if (std::strcmp(argv[i], "::") == 0)
            commands.emplace_back();
        else if (commands.back().label.empty())
            commands.back().label = argv[i];
        else
            commands.back().words.push_back(argv[i]);
    }
    for (const Command& c : commands) {
        if (c.words.empty()) {
            std::fprintf(stderr, "run_pairs: %s has no program\n", c.label.c_str());
            return 64;
        }
    }
    for (int round = 0; round < warmup + rounds; ++round) {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            Command& command = commands[round % 2 ? commands.size() - 1 - k : k];
            Sample sample;
            if (!runOnce(command.label, command.words, sample))
                return 1;
            if (round >= warmup) {
                command.wall.push_back(sample.wallMs);
                command.cpu.push_back(sample.cpuMs);
                command.peak.push_back(sample.peakKib);
            }
        }
    }
    for (const Command& c : commands)
        std::printf("%s %.3f %.3f %.0f\n", c.label.c_str(), median(c.wall), median(c.cpu), median(c.peak));
    return 0;
}
