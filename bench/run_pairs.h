// One run of a benchmarked program, measured by the platform's own counters.
#pragma once

#include <string>
#include <vector>

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;  // user + system
    double peakKib = 0;
};

// Runs words[0] with the rest as its arguments, standard streams on the null
// device, and waits for it. False, with a message on stderr, when it cannot
// start or ends with a non-zero status.
bool runOnce(const std::string& label, const std::vector<std::string>& words, Sample& sample);
